#include "bots/BotDriver.h"
#include "bots/BotHand.h"
#include "bots/BotView.h"
#include "platform/scene/Engine.h"

void BotDriver::Attach(platform::Engine& engine, std::unique_ptr<Bot> bot, bool replaying) {
    struct State {
        std::unique_ptr<Bot> bot;
        BotView view;
        platform::InputQueue unused; // where a replay's hand pushes
        BotHand hand;
        bool replaying;
        State(std::unique_ptr<Bot> b, platform::Engine& e, bool r)
            : bot(std::move(b)), view(e), hand(r ? unused : e.inputQueue()), replaying(r) {}
    };
    auto state = std::make_shared<State>(std::move(bot), engine, replaying);
    engine.AddFrameObserver([state](platform::Engine&) {
        state->view.Refresh();
        state->bot->Think(state->view, state->hand);
        state->hand.Step();
        if (state->replaying) state->unused.Take();
    });
}
