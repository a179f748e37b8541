/*
 * Builds a small level by hand, so tests can drive the level interface without the full game
 * scene. A test sets its options, then calls Boot, which makes an engine, loads scene 1 through
 * Build and runs one frame. Build creates the currencies, the audio manager and the tiles before
 * the interface, wires the interface's fields to plain elements, and leaves pointers to the main
 * parts for the helpers and tests to use.
 */
#pragma once
#include "content/GateBuild.h"
#include "game/battlefield/TileManager.h"
#include "game/economy/CurrenciesHandler.h"
#include "game/level/AudioManager.h"
#include "game/level/InGameUI.h"
#include "game/level/TutorialBehaviour.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipSynth.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include <gtest/gtest.h>
#include <memory>

// A level scene of its own (build index 1) with the level interface's controls, the currencies, an audio
// manager with a few cues and the tile grid; no spawn manager, and a tutorial only where a test places one
// (created before or after the level interface, so it starts before or after it). The store is in memory
// unless a test opens another, and the mixer is the fixture's own.
class LevelControlsTest : public ::testing::Test {
protected:
    // The engine is given the addresses of this store and of the mixer, so both must outlive it.
    // Members are destroyed in reverse order, which is why they are declared before it.
    platform::PrefsStore memory = platform::PrefsStore::InMemory();
    platform::AudioMixer mixer;
    std::unique_ptr<platform::Engine> engine;
    // Set by Build and owned by the scene: null before the first Boot, and set anew each time
    // scene 1 is built. Don't keep copies of these across a reload.
    InGameUI* ui = nullptr;
    CurrenciesHandler* currencies = nullptr;
    AudioManager* audio = nullptr;
    TileManager* tiles = nullptr;
    // Build reads the prices and the tutorial's place while the scene loads, so a test changes
    // them before Boot.
    std::vector<int> prices{10, 20, 40, 80, 160, 320, 640, 1280, 2560};
    enum class TutorialAt { None, BeforeUi, AfterUi } tutorialAt = TutorialAt::None;

    // The engine goes here, while the store, the mixer and the members of a derived fixture still
    // exist.
    void TearDown() override { engine.reset(); }

    // Builds the scene on a new engine with the given store (the fixture's own in memory by default) and
    // runs its first frame (the start-ups).
    void Boot(platform::PrefsStore* store = nullptr) {
        // The old engine is destroyed before the next is made. Assigning alone would build the new
        // one first, and two would exist for a moment. A second Boot with the same store thus acts
        // as a restart of the program.
        engine.reset();
        engine =
            std::make_unique<platform::Engine>(platform::Engine::Options{1, false, store ? store : &memory});
        // Set before the scene loads, so its components find the mixer when they wake and start.
        engine->services().mixer = &mixer;
        // The empty scene only takes index 0, so that the level gets index 1. Build is called
        // again on every later load of scene 1 too.
        engine->scenes().SetBuildList(
            {{"Boot", [](platform::Scene&) {}}, {"Level", [this](platform::Scene& s) { Build(s); }}});
        ASSERT_TRUE(engine->scenes().LoadSceneNow(1));
        engine->RunFrames(1);
    }
    void Frames(int n) { engine->RunFrames(n); }
    int64_t Coins() const { return currencies->GetAmount(CurrencyTypes::Coins); }
    // UpdateCurrency takes a change, not a total, so the difference is passed: with 30 coins held,
    // SetCoins(100) adds 70 and SetCoins(10) passes -20.
    void SetCoins(int64_t c) { currencies->UpdateCurrency(c - Coins(), CurrencyTypes::Coins, false, false); }
    // The result is dereferenced unchecked, so the name must be one that Build lists.
    Sound& Cue(const std::string& name) { return *audio->Find(name); }

    platform::SceneObject& Element(platform::Scene& s, const std::string& name, platform::Transform& parent) {
        platform::SceneObject& o = s.CreateObject(name, &parent);
        o.AddComponent<platform::RectLayout>().SetSizeDelta({100, 100});
        return o;
    }

    void Build(platform::Scene& s) {
        using namespace platform;
        currencies = &s.CreateObject("Currencies").AddComponent<CurrenciesHandler>();
        // Components of a scene being built wake when the build is done, so the records set here get
        // their sources then.
        audio = &s.CreateObject("Audio").AddComponent<AudioManager>();
        auto cue = [](std::string name, AudioClipRef clip, float volume, bool loop) {
            Sound snd;
            snd.name = std::move(name);
            snd.clip = std::move(clip);
            snd.volume = volume;
            snd.loop = loop;
            return snd;
        };
        audio->sounds = {cue("buttonClick", ClipSynth::Click("click", 0.2f), 0.8f, false),
                         cue("quiet", ClipSynth::Tone("quiet", 220, 2), 0.12f, true),
                         cue("backgroundMusic1", ClipSynth::Tone("bg1", 330, 1), 0.5f, true),
                         cue("backgroundMusic2", ClipSynth::Tone("bg2", 440, 1), 0.5f, true),
                         cue("other", ClipSynth::Tone("other", 550, 1), 0.5f, true),
                         cue("shot", ClipSynth::Noise("shot", 0.5f), 0.3f, false)};
        // These settings go to the last cue in the list, "shot". A cue added after it would take
        // them instead.
        audio->sounds.back().maxVoices = 3;
        audio->sounds.back().voiceSpacing = 0.05f;
        tiles = &content::BuildTileGrid(s);

        if (tutorialAt == TutorialAt::BeforeUi) s.CreateObject("Tutorial").AddComponent<TutorialBehaviour>();
        SceneObject& uiObject = s.CreateObject("InGameUI");
        uiObject.AddComponent<Canvas>();
        uiObject.AddComponent<RectLayout>();
        ui = &uiObject.AddComponent<InGameUI>();
        Transform& root = uiObject.transform();
        ui->levelCountOfGame = 1;
        ui->incrementalPrices = prices;
        ui->incrementalPriceGrowth = 1.5f;
        ui->tapBarAddValue = 0.1f;
        ui->Multiplier = Template("Gate", [](SceneObject& g) { g.SetTag("Multiplier"); });
        ui->tileManager = *tiles;
        ui->tapBarSlider = Element(s, "Bar", root).AddComponent<Slider>();
        ui->tapBarDisableCover = Element(s, "BarCover", root);
        // The cover and the pause panel start hidden; the other elements are left active.
        ui->tapBarDisableCover->SetActive(false);
        ui->tapBarHint = Element(s, "BarHint", root);
        ui->UpgradeButtons = Element(s, "Panel", root);
        ui->IncrementalsButtonIcons = {Ref<SceneObject>(Element(s, "IconClosed", root)),
                                       Ref<SceneObject>(Element(s, "IconOpen", root))};
        for (int id = 0; id < 3; ++id) {
            // The three buttons and their parts share the same names, so tell them apart by their
            // place in IncrementalObj, not by a search by name.
            SceneObject& b = Element(s, "Button", ui->UpgradeButtons->transform());
            InGameUI::Incremental rec;
            rec.increnmentalButton = b.AddComponent<Button>();
            rec.priceText = Element(s, "Price", b.transform()).AddComponent<TextLabel>();
            rec.levelText = Element(s, "Level", b.transform()).AddComponent<TextLabel>();
            rec.disableCover = Element(s, "Cover", b.transform());
            ui->IncrementalObj.push_back(rec);
        }
        ui->pausePanel = Element(s, "Pause", root);
        ui->pausePanel->SetActive(false);
        ui->soundIcon = Element(s, "Speaker", root).AddComponent<Image>();
        // Each on and off pair differs in something a test can compare: the speaker in shape, the
        // toggles below in colour.
        ui->soundOnSprite = {"circle", Color::white()};
        ui->soundOffSprite = {"ring", Color::white()};
        // As a child of the hidden pause panel, the slider isn't active in the hierarchy until
        // that panel is shown.
        ui->volumeSlider = Element(s, "Volume", ui->pausePanel->transform()).AddComponent<Slider>();
        ui->hapticFillImage = Element(s, "HapticFill", root).AddComponent<Image>();
        ui->hapticHandleImage = Element(s, "HapticHandle", root).AddComponent<Image>();
        ui->notificationFillImage = Element(s, "NoteFill", root).AddComponent<Image>();
        ui->notificationHandleImage = Element(s, "NoteHandle", root).AddComponent<Image>();
        ui->fillToggleOnSprite = {"rounded", Color::white()};
        ui->fillToggleOffSprite = {"rounded", Color::black()};
        ui->handleToggleOnSprite = {"circle", Color::white()};
        ui->handleToggleOffSprite = {"circle", Color::black()};
        if (tutorialAt == TutorialAt::AfterUi) s.CreateObject("Tutorial").AddComponent<TutorialBehaviour>();
    }
};
