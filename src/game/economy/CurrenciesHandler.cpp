/*
 * Holds the currency balances and runs the reward flights that add to them. Awake loads the
 * balances and makes the pools, so it has to come before any spawn. Changes go through
 * UpdateCurrency, which alters and stores the record, then tells its listeners, the handler's
 * listeners and the level's interface. A spawn only splits its amount over coroutines; the balance
 * moves when each of them lands and calls UpdateCurrency itself.
 */
#include "game/economy/CurrenciesHandler.h"
#include "game/level/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/anim/AnimController.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/scene/StateHasher.h"
#include "platform/storage/PrefsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "shared/helpers/NumberExtensions.h"
#include "shared/helpers/SerializedList.h"
#include "shared/helpers/VectorExtensions.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

using namespace platform;
using Keldo::Helpers::VectorExtensions;

namespace {

// Longer than an icon's flight: about 0.33 s of burst, up to 0.45 s of pause and 0.5 s to the
// counter make 1.28 s.
constexpr float kIconBusySeconds = 1.5f;
// Longer than a pick-up's fall, which takes at most 0.2 + 0.75 + 0.65 = 1.6 s before Flight hides
// it.
constexpr float kPickUpBusySeconds = 3.0f;

// The builtin returns true when the exact sum does not fit; the wrapped sum in out is not used.
bool AddWouldOverflow(int64_t a, int64_t b) {
    int64_t out = 0;
    return __builtin_add_overflow(a, b, &out);
}

// Null when the pick-up has no child or the child has no sphere, so callers test the result.
SphereCollider* PickUpCollider(Rigidbody& body) {
    Transform& t = body.transform();
    return t.childCount() > 0 ? t.GetChild(0).sceneObject().GetComponent<SphereCollider>() : nullptr;
}
} // namespace

// --- Currency ------------------------------------------------------------------------------------------

Vector3 CurrenciesHandler::Currency::GetTargetPos() const {
    return iconTarget ? iconTarget->transform().position() : Vector3{};
}

void CurrenciesHandler::Currency::Init() {
    Load();
    spawnedObjs = Keldo::Helpers::Pool<Rigidbody>(template_, true, kPickUpBusySeconds);
}

bool CurrenciesHandler::Currency::Update(int64_t delta, bool playAnim, bool fromStart) {
    // Tests the range alone, in both directions: a spend that takes the balance below zero passes
    // here, and whether it is covered is CanBuy's question.
    if (AddWouldOverflow(amount, delta)) {
        Log::Error("CurrenciesHandler: " + std::string(ToString(type)) + " balance " +
                   std::to_string(amount) + " cannot change by " + std::to_string(delta) +
                   " without leaving the 64-bit range; nothing changed");
        return false;
    }
    amount += delta;
    if (amountText) amountText->text = Keldo::Helpers::NumberExtensions::ToUnitString(amount);
    // Listeners run before the save: they read the new amount here while the store may still hold
    // the old one.
    OnChanged.Invoke();
    if (playAnim && anim) anim->SetTrigger("pop");
    if (!fromStart) Save();
    return true;
}

void CurrenciesHandler::Currency::Save() const {
    // A balance that could not be stored stays in play and is stored whole with the next change.
    if (!SaveLoadManager::SetCurrency(ToString(type), amount))
        Log::Error(std::string("the balance of ") + ToString(type) + " (" + std::to_string(amount) +
                   ") could not be saved; it is saved again with the next change");
}

void CurrenciesHandler::Currency::Load() {
    amount = SaveLoadManager::GetCurrency(ToString(type));
    // A stored balance that is not a number reads as 0; keep its text aside before a change overwrites it.
    const std::string key = std::string("Currency_") + ToString(type);
    PrefsStore& store = PrefsStore::Current();
    if (!store.HasKey(key)) return;
    std::string text = store.GetString(key);
    int64_t parsed = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text has to be a number: "12" returns here, while "12a" stops at the a, before the
    // end, and a value beyond 64 bits sets an error code; both go on to the backup.
    if (r.ec == std::errc() && r.ptr == text.data() + text.size()) return;
    auto backup = Keldo::Helpers::detail::BackUpStoredValue(key);
    Log::Error(
        "CurrenciesHandler: the stored " + std::string(ToString(type)) +
        " balance is not a number; it starts at 0" +
        (backup ? " and the stored value is kept under '" + *backup + "'" : " (copying it aside failed)"));
}

Rigidbody* CurrenciesHandler::Currency::Get3DObj() {
    return spawnedObjs.GetAvailableObject();
}

// --- Handler -------------------------------------------------------------------------------------------

CurrenciesHandler* CurrenciesHandler::GetInstance() {
    return SceneSingleton<CurrenciesHandler>::Instance();
}

void CurrenciesHandler::Awake() {
    // The newest handler replaces an older one.
    if (CurrenciesHandler* older = SceneSingleton<CurrenciesHandler>::Replace(*this))
        scene().DestroyImmediate(*older);
    // Records already set up are kept as they are; the four defaults come in only when there are
    // none.
    if (currencies.empty())
        for (CurrencyTypes t :
             {CurrencyTypes::Coins, CurrencyTypes::Gem, CurrencyTypes::Diamond, CurrencyTypes::Cubes})
            currencies.emplace_back().type = t, currencies.back().name = ToString(t);
    for (Currency& c : currencies) {
        c.Init();
        // A change of 0 shows the loaded balance and tells listeners; fromStart keeps it from
        // being stored again. Records later in the list are not loaded yet at this point, so a
        // listener should not rely on them.
        UpdateCurrency(0, c.type, true, false);
    }
    icons = Keldo::Helpers::Pool<Image>(floatingIcon, true, kIconBusySeconds);
}

void CurrenciesHandler::AddToStateHash(StateHasher& hash) const {
    for (const Currency& c : currencies) {
        hash.Add(c.type);
        hash.Add(c.amount);
    }
    // Flights count as state because they carry amounts that are not in a balance yet.
    hash.Add(flightsInAir_);
}

// The first record of the type wins. The pointer stays valid only while the vector is not resized.
CurrenciesHandler::Currency* CurrenciesHandler::Find(CurrencyTypes type) {
    auto it = std::find_if(currencies.begin(), currencies.end(),
                           [type](const Currency& c) { return c.type == type; });
    if (it == currencies.end()) {
        Log::Error(std::string("CurrenciesHandler: no record for the currency ") + ToString(type));
        return nullptr;
    }
    return &*it;
}

const CurrenciesHandler::Currency* CurrenciesHandler::Find(CurrencyTypes type) const {
    // The cast lets both overloads share one search; the other overload changes nothing, so
    // constness holds in effect.
    return const_cast<CurrenciesHandler*>(this)->Find(type);
}

bool CurrenciesHandler::UpdateCurrency(int64_t amount, CurrencyTypes type, bool fromStart, bool playAnim) {
    Currency* c = Find(type);
    // A refused change ends here, so neither the general listeners nor the interface hear of it.
    if (!c || !c->Update(amount, playAnim, fromStart)) return false;
    OnCurrencyChanged.Invoke();
    // Looked up on the first change and kept; while none is found, each change searches again.
    if (!gameUI) gameUI = Ref<InGameUI>(scene().FindObjectOfType<InGameUI>());
    if (gameUI) gameUI->UpdateIncrementalUI();
    return true;
}

void CurrenciesHandler::AddCurrencyOnChangedAction(CurrencyTypes type, std::function<void()> act) {
    // With no record for the type the action is dropped after Find's error, so when Awake has to
    // fill the list, registering must wait for it.
    if (Currency* c = Find(type)) c->OnChanged.Add(std::move(act));
}

int64_t CurrenciesHandler::GetAmount(CurrencyTypes type) const {
    const Currency* c = Find(type);
    return c ? c->amount : 0;
}

bool CurrenciesHandler::CanBuy(float amount, CurrencyTypes type) const {
    const Currency* c = Find(type);
    // NaN fails every comparison below and would reach the integer cast, where its result is
    // undefined.
    if (!c || std::isnan(amount)) return false;
    if (amount <= 0) return true;
    // 2^63 as a float: anything from there up is more than any balance.
    if (amount >= 9223372036854775808.0f) return false;
    // Fractions round up, so a price of 99.5 needs 100 and a balance of 99 is refused. The price
    // is cast rather than the balance because a float cannot hold every large integer.
    return c->amount >= static_cast<int64_t>(std::ceil(amount));
}

Sprite CurrenciesHandler::GetCurrencyIcon(CurrencyTypes type) const {
    const Currency* c = Find(type);
    return c ? c->icon : Sprite{};
}

std::string CurrenciesHandler::GetCurrencyName(CurrencyTypes type) const {
    const Currency* c = Find(type);
    return c ? c->name : std::string();
}

// Gives the counter's place in iconParent's local space, flattened to z 0. Spawns take it once, so
// icons already flying do not follow a counter that moves.
Vector3 CurrenciesHandler::CounterPoint(const Currency& c) const {
    if (!c.iconTarget || !iconParent) return {};
    Vector3 p = iconParent->transform().InverseTransformPoint(c.iconTarget->transform().position());
    return {p.x, p.y, 0};
}

Vector3 CurrenciesHandler::WorldToCanvas(Vector3 world, Camera* camera) const {
    if (!canvas) return {};
    return VectorExtensions::WorldToCanvasPoint(world, *canvas, camera);
}

void CurrenciesHandler::Spawn3DCurrency(int64_t amount, CurrencyTypes type, Vector3 worldPos, bool isFake) {
    // Also keeps count at 1 or more for the division below.
    if (amount <= 0) return;
    Currency* c = Find(type);
    if (!c) return;
    const int64_t count = std::min<int64_t>(amount, kMaxIcons);
    // For an amount of 100, 20 pick-ups carry 5 each; for 3, three carry 1 each.
    const int64_t share = amount / count;
    Vector3 target = CounterPoint(*c);
    Random& random = Random::Current();
    for (int64_t i = 0; i < count; ++i) {
        Rigidbody* body = c->template_ ? c->Get3DObj() : nullptr;
        if (!body) {
            // No pick-up to show (a scene without the templates): the icons still fly from there, and credit.
            StartRoutine(
                Flight(*c, target, isFake ? 0 : share, nullptr, WorldToCanvas(worldPos, cam.Get()), false));
            continue;
        }
        body->sceneObject().SetActive(true);
        body->transform().SetPosition(worldPos);
        // A pooled body can still have motion from its last use, which would add to the new force.
        body->SetVelocity({});
        body->SetAngularVelocity({});
        // Off while the pick-ups start from the same point; Flight turns it on again after 0.2 s.
        if (SphereCollider* sphere = PickUpCollider(*body)) sphere->SetEnabled(false);
        body->AddForce(
            VectorExtensions::GetRandomBetween(min3DCurrencyExplosionForce, max3DCurrencyExplosionForce),
            ForceMode::Force);
        body->AddTorque(random.InsideUnitSphere() * 200.0f, ForceMode::Force);
        // The start is left empty because Flight takes it from where the body has come to by then.
        StartRoutine(CurrencyMovement(*c, target, isFake ? 0 : share, body, {}));
    }
}

void CurrenciesHandler::Spawn2DCurrency(int64_t amount, CurrencyTypes type, Vector3 pos, bool isUI,
                                        bool isFake) {
    Currency* c = Find(type);
    if (!c) return;
    const int64_t count = std::clamp<int64_t>(amount, kMin2DIcons, kMaxIcons);
    // For 47, 20 icons carry 2 each and the extra one carries 7; for 3, five carry 0 and the extra
    // one carries all 3.
    const int64_t share = isFake ? 0 : amount / count;
    Vector3 start;
    if (isUI) {
        if (canvas) start = VectorExtensions::ScreenToCanvasPoint(pos, *canvas, canvasCam.Get());
    } else {
        start = WorldToCanvas(pos, cam.Get());
    }
    Vector3 target = CounterPoint(*c);
    for (int64_t i = 0; i < count; ++i)
        StartRoutine(CurrencyMovement(*c, target, share, nullptr, start));
    StartRoutine(CurrencyMovement(*c, target, isFake ? 0 : amount - count * share, nullptr, start));
}

Routine CurrenciesHandler::CurrencyMovement(Currency& curr, Vector3 targetPos, int64_t amount,
                                            Rigidbody* curr3D, Vector3 startPos) {
    // Only flights without a body burst; a pick-up has already been thrown by its forces.
    return Flight(curr, targetPos, amount, curr3D, startPos, curr3D == nullptr);
}

// Runs one reward from spawn to credit: the fall of a pick-up, an optional burst, then the way to
// the counter. Waits and steps use real time, so a changed time scale does not affect them.
// Objects are held through Refs and tested again after each wait, and the credit does not depend
// on them.
Routine CurrenciesHandler::Flight(Currency& curr, Vector3 targetPos, int64_t amount, Rigidbody* curr3D,
                                  Vector3 startPos, bool burst) {
    // The record's vector is not resized while the handler lives; keep what the flight needs by value.
    const CurrencyTypes type = curr.type;
    const Sprite iconSprite = curr.icon;
    const Vector3 iconScale = curr.iconScale;
    Ref<Rigidbody> pickUp(curr3D);
    ++flightsInAir_;
    Random& random = Random::Current();
    const Clock& clock = Clock::Current();

    if (curr3D) {
        co_await WaitForSecondsRealtime{0.2f};
        if (pickUp)
            if (SphereCollider* sphere = PickUpCollider(*pickUp)) sphere->SetEnabled(true);
        co_await WaitForSecondsRealtime{random.Range(0.25f, 0.75f) + 0.65f};
        if (pickUp) {
            // The icon takes over at the pick-up's place on the canvas, read just before the
            // pick-up is hidden.
            startPos = WorldToCanvas(pickUp->transform().position(), cam.Get());
            pickUp->sceneObject().SetActive(false);
        }
    }

    // Without a free icon the flight runs unseen for the same time and still credits.
    Image* icon = icons.GetAvailableObject();
    Ref<Image> iconRef(icon);
    if (icon) {
        icon->sprite = iconSprite;
        icon->sceneObject().SetActive(true);
        icon->transform().SetParent(iconParent ? &iconParent->transform() : nullptr, false);
        icon->transform().SetAsLastSibling();
        icon->transform().SetLocalScale(iconScale);
        // Scale and position are local to iconParent, so they are set after the parent.
        icon->transform().SetLocalPosition(startPos);
    }
    auto place = [&](Vector3 p) {
        if (iconRef) iconRef->transform().SetLocalPosition(p);
    };

    if (burst) {
        Vector2 onCircle = random.InsideUnitCircle() * 500.0f;
        // The point lies within 500 units of iconParent's origin, not of the start, so icons
        // gather around the origin wherever they come from.
        Vector3 burstTarget{onCircle.x, onCircle.y, 0};
        for (float t = 0; t < 1;) {
            // Three per second: the burst lasts about a third of a second.
            t += 3 * clock.unscaledDeltaTime();
            place(startPos + (burstTarget - startPos) * outBack.Evaluate(t));
            co_await WaitForNextFrame{};
        }
        co_await WaitForSecondsRealtime{random.Range(0.1f, 0.45f)};
    }

    // Reads where the icon really is, so the second leg starts without a jump after the burst.
    Vector3 from = iconRef ? iconRef->transform().localPosition() : startPos;
    for (float t = 0; t < 1;) {
        t += 2 * clock.unscaledDeltaTime();
        place(from + (targetPos - from) * inSine.Evaluate(t));
        co_await WaitForNextFrame{};
    }

    if (iconRef) iconRef->sceneObject().SetActive(false);
    // Counted down before the overflow exit below, so both endings leave the count right.
    --flightsInAir_;
    // Each landing credits twice what it carries; a credit that cannot be doubled in range is refused.
    int64_t credit = 0;
    if (__builtin_mul_overflow(amount, int64_t{2}, &credit)) {
        Log::Error(std::string("CurrenciesHandler: a landing ") + ToString(type) + " icon carries " +
                   std::to_string(amount) + ", too much to credit twice; nothing changed");
        co_return;
    }
    // A fake flight lands here with 0: the amount stays the same, but listeners are told and the
    // balance is stored as for any change.
    UpdateCurrency(credit, type, false, false);
}
