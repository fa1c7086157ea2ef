// The simulated platform's rig: time is virtual (a pump runs the timers due in it), input goes
// through the form's deliver calls as the sim's scripted person gives it, and boxes are answered
// by the scripted person. The sim draws no window: what only a native window could show is not
// read back from the form's own answers (that would prove nothing), so those cases skip here.
#include "port_rig.h"

#include "platform/sim/sim_platform.h"

namespace fs::test {
namespace {

class SimRig final : public PortRig {
public:
    SimRig() {
        sim_.onEvent = [this](const sim::Json& event) {
            if (event["kind"].asString() == "messagebox") ++boxesShown_;
        };
    }

    std::string name() const override { return "sim"; }
    Platform& platform() override { return sim_; }
    void pump(int ms) override { sim_.runUntil(sim_.elapsed() + ms); }

    bool pressKey(Form& form, Key key, char typed) override {
        form.deliverKey(key, {}, static_cast<unsigned char>(typed));
        sim_.endTurn();
        return true;
    }
    bool clickAt(Form& form, PointF twips) override {
        form.deliverClick(twips);
        sim_.endTurn();
        return true;
    }
    bool movePointer(Form& form, PointF twips) override {
        form.deliverMouseMove(twips);
        sim_.endTurn();
        return true;
    }

    std::optional<NativeWindow> window(const Form&) override { return std::nullopt; }
    std::optional<bool> drawnWrapping(const Element&) override { return std::nullopt; }
    std::optional<Pointer> shownPointer(Form&, PointF) override { return std::nullopt; }
    std::optional<std::string> drawnText(const Element&) override { return std::nullopt; }

    std::optional<AnsweredBox> showAndAnswerBox(const std::string& text, MessageBoxStyle style,
                                                BoxAnswer press) override {
        // Where no box shows, the scripted press is left unused: each case has a rig of its own.
        sim_.answerNextBox(press);
        const int before = boxesShown_;
        const BoxAnswer answer = sim_.messageBox(text, "Conformance", style);
        const bool shown = boxesShown_ != before;
        return AnsweredBox{answer, shown ? sim_.lastBoxOwner() : nullptr};
    }

private:
    sim::SimPlatform sim_;
    int boxesShown_ = 0;
};

}  // namespace

std::unique_ptr<PortRig> makePortRig() { return std::make_unique<SimRig>(); }

}  // namespace fs::test
