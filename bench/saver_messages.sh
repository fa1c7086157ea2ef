# The messages a saver shows, for the baselines that draw the same texts (sourced by the
# benchmarks): saver_messages FIXTURESIM FOLDER OUT writes to OUT the messages of a twelve-minute
# simulated run of the saver on FOLDER's database at 1920 x 1080, one a line, each line break
# within a message written as the four characters \r\n. The run starts at the machine's time,
# so its fixtures are those a saver started now shows, in the proportions the saver picks them.
saver_messages() {
  local fixturesim=$1 folder=$2 out=$3 events
  events=$(mktemp)
  "$fixturesim" --folder "$folder" --screen 28800x16200 --run 720000 -- /s | grep '"kind":"message"' >"$events" || true
  # The text ends at the first quote: a text with a quote of its own would be cut short.
  if ! [[ -s $events ]] || grep -q '"text":"[^"]*\\"' "$events"; then
    echo "saver_messages: no messages, or a message with a quote, from $folder" >&2
    rm -f "$events"
    return 1
  fi
  sed -n 's/.*"kind":"message","text":"\([^"]*\)",.*/\1/p' "$events" >"$out"
  rm -f "$events"
}
