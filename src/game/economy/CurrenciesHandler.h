#pragma once
#include "game/economy/CurrencyTypes.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/ActionList.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Template.h"
#include "platform/ui/Image.h"
#include "shared/helpers/Pool.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class AnimController;
class Camera;
class Canvas;
class TextLabel;
class Transform;
} // namespace platform
class InGameUI;

// The player's balances of the four currencies (scene singleton): shows them on their counters, stores
// every change at once, tells listeners, and plays the reward effects, whose icons credit the balance as
// they land on the counter. Balances are 64-bit; a change that would overflow one is refused.
class CurrenciesHandler : public platform::Behaviour {
public:
    // One currency: its balance, counter and the looks of its reward effects.
    struct Currency {
        std::string name;
        CurrencyTypes type = CurrencyTypes::Coins;
        int64_t amount = 0; // the balance
        platform::ActionList<> OnChanged;
        platform::Vector3 iconScale{1, 1, 1};
        platform::Ref<platform::TextLabel> amountText;
        platform::Ref<platform::AnimController> anim;
        platform::Sprite icon;
        platform::Template template_; // the 3D pick-up: a Rigidbody at its root, a SphereCollider on child 0
        platform::Ref<platform::SceneObject> iconTarget;
        Keldo::Helpers::Pool<platform::Rigidbody> spawnedObjs;

        const platform::Sprite& Icon() const { return icon; }
        platform::Vector3 GetTargetPos() const;

        // Loads the balance and makes the pick-up pool.
        void Init();
        // Adds to the balance (false, and nothing changed, when that would overflow), shows it, tells
        // OnChanged, pops the counter, and stores it unless fromStart.
        bool Update(int64_t delta, bool playAnim, bool fromStart);
        void Save() const;
        void Load();
        platform::Rigidbody* Get3DObj();
    };

    static constexpr int kMaxIcons = 20;
    static constexpr int kMin2DIcons = 5;

    std::vector<Currency> currencies;
    // The flying icon: an Image at its root. Icons fly under iconParent, whose local points are canvas points
    // (the canvas root, or a full-screen child centred on it).
    platform::Template floatingIcon;
    platform::Ref<platform::SceneObject> iconParent;
    platform::Ref<platform::Camera> cam;
    platform::Ref<platform::Camera> canvasCam;
    platform::Ref<platform::Canvas> canvas;
    platform::AnimationCurve outBack = platform::AnimationCurve::OutBack();
    platform::AnimationCurve inSine = platform::AnimationCurve::InSine();
    platform::Vector3 min3DCurrencyExplosionForce{-150, 150, -150};
    platform::Vector3 max3DCurrencyExplosionForce{150, 450, 150};
    Keldo::Helpers::Pool<platform::Image> icons;
    platform::ActionList<> OnCurrencyChanged;
    // The level's interface, whose upgrade buttons follow the coins; found in the scene on first need.
    platform::Ref<InGameUI> gameUI;

    // The registered handler; found in the active scene when none is.
    static CurrenciesHandler* GetInstance();

    void Awake() override;
    void AddToStateHash(platform::StateHasher& hash) const override;

    // Changes a balance (negative to spend). Refused with an error, nothing changed, when the type has no
    // record or the result would not fit in 64 bits; returns whether it was applied.
    bool UpdateCurrency(int64_t amount, CurrencyTypes type, bool fromStart, bool playAnim);
    void AddCurrencyOnChangedAction(CurrencyTypes type, std::function<void()> act);
    int64_t GetAmount(CurrencyTypes type) const;
    // Whether the balance covers amount, compared exactly (not through a float balance).
    bool CanBuy(float amount, CurrencyTypes type) const;
    platform::Sprite GetCurrencyIcon(CurrencyTypes type) const;
    std::string GetCurrencyName(CurrencyTypes type) const;
    // Up to 20 pick-ups burst from worldPos with real forces, then fly to the counter as icons; each
    // credits twice what it carries when it lands.
    void Spawn3DCurrency(int64_t amount, CurrencyTypes type, platform::Vector3 worldPos, bool isFake);
    // Between 5 and 20 icons (plus one for the remainder) burst from pos (a screen point when isUI, else
    // a world point) and fly to the counter; each credits twice what it carries when it lands.
    void Spawn2DCurrency(int64_t amount, CurrencyTypes type, platform::Vector3 pos, bool isUI, bool isFake);

    // The flights in the air right now.
    int flightsInAir() const { return flightsInAir_; }

private:
    // One flight: a pick-up's fall first when curr3D is given, the burst of a 2D reward when burst is set.
    platform::Routine Flight(Currency& curr, platform::Vector3 targetPos, int64_t amount,
                             platform::Rigidbody* curr3D, platform::Vector3 startPos, bool burst);
    platform::Routine CurrencyMovement(Currency& curr, platform::Vector3 targetPos, int64_t amount,
                                       platform::Rigidbody* curr3D, platform::Vector3 startPos);
    Currency* Find(CurrencyTypes type);
    const Currency* Find(CurrencyTypes type) const;
    platform::Vector3 CounterPoint(const Currency& c) const;
    platform::Vector3 WorldToCanvas(platform::Vector3 world, platform::Camera* camera) const;

    int flightsInAir_ = 0;
};
