#include "bots/BotDriver.h"
#include "bots/BotHand.h"
#include "bots/BotView.h"
#include "platform/scene/Engine.h"

void BotDriver::Attach(platform::Engine& engine, std::unique_ptr<Bot> bot) {
    struct State {
        std::unique_ptr<Bot> bot;
        BotView view;
        BotHand hand;
        State(std::unique_ptr<Bot> b, platform::Engine& e)
            : bot(std::move(b)), view(e), hand(e.inputQueue(), bot->framesBetweenGestures()) {}
    };
    auto state = std::make_shared<State>(std::move(bot), engine);
    engine.AddFrameObserver([state](platform::Engine&) {
        state->view.Refresh();
        // A gesture under way is finished; no new one starts while the game is paused.
        if (!state->view.paused()) state->bot->Think(state->view, state->hand);
        state->hand.Step();
    });
}
