#include "bots/BuilderBot.h"
#include "bots/BotElements.h"
#include "bots/BotHand.h"
#include "bots/BotView.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"
#include <algorithm>
#include <vector>

void BuilderBot::Think(const BotView& view, BotHand& hand) {
    if (StartWhenAsked(view, hand) || PlayOnAfterResult(view, hand)) return;
    if (BuildWhenDue(view, hand)) return;
    tapper_.TapWhenDue(view, hand);
}

bool BuilderBot::BuildWhenDue(const BotView& view, BotHand& hand) {
    if (!view.battleRunning()) {
        battleSeenAt_ = -1;
        return false;
    }
    if (battleSeenAt_ < 0) battleSeenAt_ = view.frame();
    if (!hand.ready()) return false;
    platform::Random& r = tapper_.random();
    if (nextLook_ < 0) nextLook_ = view.frame() + r.Range(30, 61);
    if (view.frame() < nextLook_) return false;
    nextLook_ = view.frame() + r.Range(40, 81);
    bool acted = Merge(view, hand) || Buy(view, hand);
    // Three seconds into a battle without any upgrade control, the level has none yet.
    if (!sawControls_ && view.frame() - battleSeenAt_ > 180)
        NoteOnce("no upgrade controls in this level (looked for UpgradeToggle, GateButton, SpawnRateButton, "
                 "IncomeButton); tapping only");
    if (firstGateBoughtAt_ >= 0 && !sawGates_ && view.frame() - firstGateBoughtAt_ > 600)
        NoteOnce("gates were bought but none tagged Multiplier is on the field; merging nothing");
    return acted;
}

bool BuilderBot::Buy(const BotView& view, BotHand& hand) {
    int best = -1;
    platform::Vector2 at;
    bool shown = false;
    for (int i = 0; i < 3; ++i) {
        if (view.Element(BotElements::UpgradeButtons[i])) shown = sawControls_ = true;
        auto p = view.Control(BotElements::UpgradeButtons[i]);
        // The strict comparison gives ties to the earlier button: with counts 2, 1, 1 and all
        // pressable, the spawn rate is bought. Buttons that cannot be pressed are passed over.
        if (p && (best < 0 || bought_[i] < bought_[best])) {
            best = i;
            at = *p;
        }
    }
    if (best >= 0) {
        ++bought_[best];
        if (best == 0 && firstGateBoughtAt_ < 0) firstGateBoughtAt_ = view.frame();
        return hand.Tap(at, tapper_.random().Range(4, 8));
    }
    // The buttons hidden: the panel is closed, so open it.
    if (!shown)
        if (auto toggle = view.Control(BotElements::UpgradeToggle)) {
            sawControls_ = true;
            return hand.Tap(*toggle, tapper_.random().Range(4, 8));
        }
    return false;
}

bool BuilderBot::PersonsDrag(BotHand& hand, platform::Vector2 from, platform::Vector2 to,
                             float screenHeight) {
    // A finger takes hold for 0.13 to 0.22 s, moves at about 0.8 screen heights a second (0.3 to 0.85 s,
    // a little uneven), rests a moment on the target and lets go: half a second to over a second in all.
    platform::Random& r = tapper_.random();
    float seconds = platform::Vector2::Distance(from, to) / (0.8f * std::max(screenHeight, 1.0f));
    // Drawn one after the other: the order of a call's arguments differs between compilers.
    int move = std::clamp(static_cast<int>(seconds * 60.0f), 18, 45) + r.Range(0, 7);
    int hold = r.Range(8, 14);
    int settle = r.Range(4, 9);
    return hand.Drag(from, to, move, hold, settle);
}

bool BuilderBot::Merge(const BotView& view, BotHand& hand) {
    std::vector<platform::SceneObject*> gates = view.Tagged(BotElements::GateTag);
    if (gates.empty()) return false;
    sawGates_ = true;
    if (gates.size() != gatesAtLastMerge_) mergeTries_.clear();
    std::map<std::string, platform::SceneObject*> firstOf;
    for (platform::SceneObject* g : gates) {
        auto* label = g->GetComponentInChildren<platform::TextLabel>();
        if (!label) continue;
        const std::string& text = label->text;
        auto seen = firstOf.find(text);
        if (seen == firstOf.end()) {
            firstOf.emplace(text, g);
            continue;
        }
        if (mergeTries_[text] >= 2) continue;
        auto from = view.OnScreen(g->transform().position());
        auto to = view.OnScreen(seen->second->transform().position());
        if (!from || !to) continue;
        ++mergeTries_[text];
        gatesAtLastMerge_ = gates.size();
        return PersonsDrag(hand, *from, *to, view.screen().y);
    }
    return false;
}
