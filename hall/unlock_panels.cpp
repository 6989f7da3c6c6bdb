/*
 * Shows the cards for newly unlocked props and features, and hands out the free prop that comes
 * with a prop unlock. Pure lookup functions turn a prop id or an UnlockType into text keys,
 * pictures and container names, and the panels apply these to nodes wired up from the template.
 * The feature card has two pages, an intro and a guide, and the guide also exists as a panel of
 * its own; both build their animations in mAnim through the same growing helper. Each panel raises
 * the open-panel count in OnInit and lowers it in OnClose, with mCounted linking the two.
 * RegisterUnlockPanelTypes has to run before a template with these components is loaded, since it
 * tells the loader how to fill their fields.
 */
#include "hall/unlock_panels.h"

#include <mutex>

#include "engine/scene/prefab.h"
#include "engine/anim/tweens.h"
#include "framework/log_utils.h"
#include "hall/hall_panel_kit.h"
#include "puzzle/flow/fly_prop_item_command.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "resources/audio/audio_kit.h"
#include "resources/asset.h"
#include "resources/resource_paths.h"
#include "resources/resources_load.h"
#include "ui/ui_kit.h"
#include "ui/widgets/load_sprite.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

namespace Kit = HallPanelKit;
using cfg::UnlockType;

namespace {

constexpr std::string_view kNewFeatureSound = "common/sound/new_feature.mp3";

void PlayNewFeature() { Tavol::Framework::Audio::AudioKit::PlaySound(std::string(kNewFeatureSound), "common.ab"); }

// Children (and the tap button) grow one after the other from scale 0.
void AppendGrowChildren(Engine::Sequence& seq, Engine::GameObject& container, Engine::GameObject* tap) {
    // The tap button goes last, so the player is offered the way out only after the whole guide
    // has appeared.
    std::vector<Engine::GameObject*> order;
    for (size_t i = 0; i < container.ChildCount(); ++i) order.push_back(container.Child(i));
    if (tap) order.push_back(tap);
    for (Engine::GameObject* child : order) {
        if (!child) continue;
        // Set while the sequence is being built, not when the child's turn comes, so the children
        // are invisible from the start. Each one then takes 0.5 s, a 0.2 s pause and 0.3 s of
        // growth: with three children the tap button starts to grow 1.7 s into this part and is
        // full size at 2.0 s.
        child->GetTransform().SetLocalScale(glm::vec3(0.0f));
        seq.AppendInterval(0.2f);
        seq.Append(Engine::Tweens::Scale(child->GetTransform(), 1.0f, 0.3f));
    }
}

// Gives an image a picture of "common.ab"; false, logged, when it does not
// load (the template's placeholder then stays).
bool ShowPicture(Engine::Image& image, std::string_view picture) {
    auto asset = Tavol::Framework::ResourcesLoad::Instance().GetAsset<Tavol::Framework::SpriteAsset>(
        std::string(picture), "common.ab");
    if (!asset) {
        Tavol::Framework::LogUtils::LogError("new feature panel: the picture " + std::string(picture) + " did not load");
        return false;
    }
    image.SetSprite(asset->Sprite());
    return true;
}

// Gives the container's illustration its picture.
void ShowIllustration(Engine::GameObject& container, std::string_view picture) {
    Engine::GameObject* node = container.Find("img_illustration");
    auto* image = node ? node->GetComponent<Engine::Image>() : nullptr;
    // Covers both a missing node and a node without an Image. The error names the container, which
    // points to the template to correct, and the guide goes on without the picture.
    if (!image) {
        Tavol::Framework::LogUtils::LogError("new feature guide: " + container.Name() + " has no img_illustration image");
        return;
    }
    ShowPicture(*image, picture);
}

}  // namespace

// An empty nameKey is the mark for "not an unlockable prop". OnInit then leaves the template's
// texts alone and UnlockPropCountAddOne grants nothing, so a new prop id has to be added here
// before it can do either.
UnlockPropTexts UnlockPropTextsOf(int propId) {
    switch (propId) {
        case 1003: return {"unlocked_prop_pop_hole", "unlocked_prop_pop_des_hole"};
        case 1004: return {"unlocked_prop_hammer", "unlocked_prop_pop_des_hammer"};
        case 1005: return {"unlocked_prop_toolbox", "unlocked_prop_pop_des_toolbox"};
        default: return {"", ""};
    }
}

// Gives the intro page's text key and picture. A type without a case gets the neutral "continue"
// text and the happy face instead of an empty card.
NewFeatureFirstPage NewFeatureFirstPageOf(UnlockType type) {
    switch (type) {
        case UnlockType::FEATURE_SYMBOL: return {"new_feature_symbol_des", "common/texture/new_feature/new_feature_symbol.png"};
        case UnlockType::FEATURE_FROZEN: return {"new_feature_frozen_des", "common/texture/new_feature/new_feature_frozen.png"};
        case UnlockType::FEATURE_CONNECT: return {"new_feature_connect_des", "common/texture/new_feature/new_feature_connect.png"};
        case UnlockType::FEATURE_SHIFT: return {"new_feature_shift_des", "common/texture/new_feature/new_feature_shift.png"};
        case UnlockType::FEATURE_CHAIN: return {"new_feature_chain_des", "common/texture/new_feature/new_feature_chain.png"};
        case UnlockType::FEATURE_LOCK: return {"new_feature_key_lock_des", "common/texture/new_feature/new_feature_key_lock.png"};
        case UnlockType::FEATURE_BOOM: return {"new_feature_boom_des", "common/texture/new_feature/new_feature_boom.png"};
        case UnlockType::FEATURE_LIMIT_TIME:
            return {"new_feature_limit_time_des", "common/texture/new_feature/new_feature_limit_time.png"};
        default: return {"continue", "common/texture/hall/happy_face.png"};
    }
}

// Gives the guide page's title key, container node and picture. FEATURE_SYMBOL has no case of its
// own: it shares the default, the shaped screw page, with every type not listed. The container
// must be the exact name of a node in the template, because both guide views look it up by that
// string.
NewFeatureGuidePage NewFeatureGuidePageOf(UnlockType type) {
    switch (type) {
        case UnlockType::FEATURE_FROZEN: return {"feature_ice_screw", "ctn_iceScrew",
                "common/texture/new_feature/guide_ice_screw.png"};
        case UnlockType::FEATURE_CONNECT: return {"feature_rope", "ctn_rope",
                "common/texture/new_feature/guide_rope.png"};
        case UnlockType::FEATURE_SHIFT: return {"feature_hatch_door", "ctn_shift",
                "common/texture/new_feature/guide_hatch_door.png"};
        case UnlockType::FEATURE_CHAIN: return {"feature_chained_screw", "ctn_chained",
                "common/texture/new_feature/guide_chained_screw.png"};
        case UnlockType::FEATURE_LOCK: return {"feature_lock", "ctn_lock",
                "common/texture/new_feature/guide_lock.png"};
        case UnlockType::FEATURE_BOOM: return {"feature_bomb", "ctn_bomb",
                "common/texture/new_feature/guide_bomb.png"};
        case UnlockType::FEATURE_LIMIT_TIME: return {"feature_time", "ctn_time",
                "common/texture/new_feature/guide_time.png"};
        default: return {"feature_shaped_screw", "ctn_shapedScrew",
                "common/texture/new_feature/guide_shaped_screw.png"};
    }
}

// The same eight container names that NewFeatureGuidePageOf can return, so a new guide page needs
// an entry in both places. The list is built on first use and lives until the program ends, so the
// returned reference stays valid.
const std::vector<std::string_view>& NewFeatureContainers() {
    static const std::vector<std::string_view> names = {"ctn_shapedScrew", "ctn_iceScrew", "ctn_rope", "ctn_shift",
                                                        "ctn_chained",     "ctn_lock",     "ctn_bomb", "ctn_time"};
    return names;
}

// --- Prop unlock

void GameUnlockPropPanel::OnInit(const Tavol::Framework::UIDataPtr& uiData) {
    PlayNewFeature();
    if (TitleText) TitleText->SetText(Kit::Text("unlocked_prop_pop_title"));
    // The cast gives null for a missing record as well as for one of another type; the card then
    // keeps the template's content, but its buttons still work.
    if (auto* data = dynamic_cast<const GameUnlockPropPanelData*>(uiData.get())) {
        mPropId = data->propId;
        const UnlockPropTexts texts = UnlockPropTextsOf(mPropId);
        // For an unknown prop neither the icon nor the texts are touched, and no sprite is asked
        // for.
        if (!texts.nameKey.empty()) {
            if (IconProp) IconProp->SetSprite(LoadSprite::LoadPropSprite(mPropId));
            if (ToolText) ToolText->SetText(Kit::Text(texts.nameKey));
            if (DesText) DesText->SetText(Kit::Text(texts.desKey));
        }
    }
    Engine::GameObject& root = GetGameObject();
    mClicks.push_back(Kit::BindButton(root, "Frame/btn_close", [this] { OnClickClose(); }));
    mClicks.push_back(Kit::BindButton(root, "Frame/btn_get", [this] { OnClickGetIt(); }));
    // mCounted is handed to the matching LowerOpenCount in OnClose, which ties the two calls
    // together.
    Kit::RaiseOpenCount(mCounted);
}

// Closing is also how the prop is collected: the close button and the "get" button both end up
// here, so the player receives it whichever one is tapped. After the grant further taps do
// nothing.
void GameUnlockPropPanel::OnClickClose() {
    if (mGranted) return;
    // The grant comes after the close request and still reads mPropId and the icon's position, so
    // the panel object has to outlive CloseSelf until this call returns.
    CloseSelf(true);
    UnlockPropCountAddOne();
}

void GameUnlockPropPanel::OnClickGetIt() { OnClickClose(); }

void GameUnlockPropPanel::UnlockPropCountAddOne() {
    if (mGranted) return;
    // Set before any command goes out, so the prop is granted once at most, even if sending a
    // command leads back here.
    mGranted = true;
    if (UnlockPropTextsOf(mPropId).nameKey.empty()) return;  // not a prop: nothing at all
    auto* architecture = Kit::Arch();
    if (!architecture) return;
    auto* playing = Tavol::Framework::UIKit::GetPanel(TemplateRes::GAMING_PANEL);
    Engine::GameObject* group = playing ? playing->GetGameObject().Find(kPropGroupPath) : nullptr;
    // The children of the prop group are expected in id order from 1003: prop 1003 is child 0 and
    // prop 1005 is child 2. The nameKey test above has let only 1003 to 1005 through, so the
    // subtraction cannot go below 0.
    Engine::GameObject* target = group ? group->Child(static_cast<size_t>(mPropId - 1003)) : nullptr;
    if (!playing || !target) {
        // No playing screen: no fly-in will move a pending count, so it is stored now.
        architecture->SendCommand(IncreasePropCountCommand(mPropId, 1, PropProduceType::GamingPropUnlock));
        return;
    }
    // The pending count is raised before the flight starts, because the fly-in is what turns it
    // into a stored one; in the other order it could find nothing to move.
    architecture->SendCommand(IncreaseCachePropCountCommand(mPropId, 1, PropProduceType::GamingPropUnlock));
    // The flight starts at the icon on this card, or at the origin when the template has no icon.
    const glm::vec3 start = IconProp ? IconProp->GetGameObject().GetTransform().Position() : glm::vec3(0.0f);
    architecture->SendCommand(FlyPropItemCommand(mPropId, 1, start, target, &playing->GetGameObject(), 0, false, true,
                                                 10, glm::vec3(0.0f), glm::vec3(0.0f),
                                                 FlyPropItemCommand::kDefaultStartAudio,
                                                 FlyPropItemCommand::kDefaultEndAudio, false, false, true, 1.5f, 0.4f));
}

void GameUnlockPropPanel::OnClose() {
    mClicks.clear();
    Kit::LowerOpenCount(mCounted);
    UIPanel::OnClose();
}

// --- New feature

void GameUnlockNewFeaturePanel::OnInit(const Tavol::Framework::UIDataPtr& uiData) {
    if (TitleText) TitleText->SetText(Kit::Text("unlocked_prop_pop_title"));
    PlayNewFeature();
    mData = std::dynamic_pointer_cast<GameUnlockNewFeaturePanelData>(uiData);
    // InitShow reads mData without a check, so it is called only with a record. Without one the
    // card shows the template's content, and the buttons and the animation still work.
    if (mData) InitShow();
    Engine::GameObject& root = GetGameObject();
    mClicks.push_back(Kit::BindButton(root, "Frame/btn_close", [this] { OnClickClose(); }));
    // Leads to the guide page; the other two buttons close the panel, one from the intro and one
    // from the guide.
    mClicks.push_back(Kit::BindButton(root, "Frame/ctn_container/btn_img", [this] { OnClickContinue(); }));
    mClicks.push_back(Kit::BindButton(root, "Frame/ctn_newFeatureGuide/btn_tap", [this] { OnClickClose(); }));
    Kit::RaiseOpenCount(mCounted);
    OpenAnim();
}

void GameUnlockNewFeaturePanel::InitShow() {
    const NewFeatureFirstPage page = NewFeatureFirstPageOf(mData->UnlockType);
    if (DesText) DesText->SetText(Kit::Text(page.desKey));
    // The picture replaces the template's placeholder glyph.
    if (IconNewFeature && ShowPicture(*IconNewFeature, page.icon)) {
        // Reached only when the picture has loaded. After a failure the placeholder glyph stays
        // visible, so the card is not left without an image.
        IconNewFeature->preserveAspect = true;
        if (Engine::GameObject* glyph = IconNewFeature->GetGameObject().Find("Icon")) glyph->SetActive(false);
    }
    // The guide page stays hidden until OnClickContinue swaps it for the intro.
    if (ctn_newFeatureGuide) ctn_newFeatureGuide->SetActive(false);
}

void GameUnlockNewFeaturePanel::OpenAnim() {
    // OnInit and the guide page both build into mAnim, so the old sequence is stopped before it is
    // replaced; two sequences would pull at the same scales.
    mAnim.Kill();
    mAnim = Engine::Sequence::Create();
    // Makes a node pop in: from 0 to a little over full size in 0.2 s, then back to 1 in 0.1 s.
    // Insert places both tweens at absolute times, so the pops may overlap, which Append would not
    // allow.
    auto pop = [this](Engine::GameObject* node, float at, float peak) {
        if (!node) return;
        node->GetTransform().SetLocalScale(glm::vec3(0.0f));
        mAnim.Insert(at, Engine::Tweens::Scale(node->GetTransform(), peak, 0.2f));
        mAnim.Insert(at + 0.2f, Engine::Tweens::Scale(node->GetTransform(), 1.0f, 0.1f));
    };
    // The icon runs from 0.3 to 0.6 s, the text from 0.7 to 1.0 s and the button from 0.9 to 1.2
    // s, so the button starts while the text is still settling.
    pop(IconNewFeature ? &IconNewFeature->GetGameObject() : nullptr, 0.3f, 1.2f);
    pop(DesText ? &DesText->GetGameObject() : nullptr, 0.7f, 1.1f);
    pop(btn_img, 0.9f, 1.1f);
    mAnim.SetLink(this);
}

void GameUnlockNewFeaturePanel::OnClickContinue() { NewFeatureGuideOpenAnim(); }

void GameUnlockNewFeaturePanel::NewFeatureGuideOpenAnim() {
    // The pages are swapped before the guide's nodes are prepared, so the intro is gone at once
    // and only the guide is animated.
    if (ctn_container) ctn_container->SetActive(false);
    if (ctn_newFeatureGuide) ctn_newFeatureGuide->SetActive(true);
    // Without a record the guide falls back to FEATURE_SYMBOL, which means the shaped screw page.
    const NewFeatureGuidePage page = NewFeatureGuidePageOf(mData ? mData->UnlockType : UnlockType::FEATURE_SYMBOL);
    const std::string title = Kit::Text(page.titleKey);
    if (text_title) text_title->SetText(title);
    if (text_titleShadow) text_titleShadow->SetText(title);
    Engine::GameObject* container = ctn_newFeatureGuide ? ctn_newFeatureGuide->Find(page.container) : nullptr;
    // Continue can be tapped while the intro is still popping in, so its sequence is stopped here.
    mAnim.Kill();
    mAnim = Engine::Sequence::Create();
    if (title_bar) {
        // The title bar grows first, for 0.3 s. The appended children follow it, so the first of
        // them starts at 0.5 s.
        title_bar->GetTransform().SetLocalScale(glm::vec3(0.0f));
        mAnim.Append(Engine::Tweens::Scale(title_bar->GetTransform(), 1.0f, 0.3f));
    }
    // If the container is not found, only the title is animated, and the tap button keeps the
    // scale the template gave it, so the page can still be closed.
    if (container) {
        // Only this container is switched on and none is switched off, so the template has to keep
        // all of them inactive.
        container->SetActive(true);
        ShowIllustration(*container, page.illustration);
        AppendGrowChildren(mAnim, *container, btn_tap);
    }
    mAnim.SetLink(this);
}

void GameUnlockNewFeaturePanel::OnClickClose() { CloseSelf(true); }

void GameUnlockNewFeaturePanel::OnClose() {
    // Stopped first, because its tweens work on transforms of nodes that belong to this panel.
    mAnim.Kill();
    mClicks.clear();
    Kit::LowerOpenCount(mCounted);
    UIPanel::OnClose();
}

// --- Feature guide

void GameNewFeatureGuidePanel::OnInit(const Tavol::Framework::UIDataPtr& uiData) {
    mData = std::dynamic_pointer_cast<GameNewFeatureGuidePanelData>(uiData);
    const NewFeatureGuidePage page = NewFeatureGuidePageOf(mData ? mData->UnlockType : UnlockType::FEATURE_SYMBOL);
    const std::string title = Kit::Text(page.titleKey);
    if (text_title) text_title->SetText(title);
    if (text_titleShadow) text_titleShadow->SetText(title);
    mClicks.push_back(Kit::BindButton(GetGameObject(), "Frame/btn_tap", [this] { OnClickClose(); }));
    Kit::RaiseOpenCount(mCounted);
    // Without a record the fallback title is still shown and the tap button still closes the
    // panel, but no container is switched on and nothing is animated.
    if (mData) OpenAnim(*mData);
}

void GameNewFeatureGuidePanel::OpenAnim(const GameNewFeatureGuidePanelData& data) {
    const NewFeatureGuidePage page = NewFeatureGuidePageOf(data.UnlockType);
    // Here the containers sit directly under "Frame", while the two-page panel looks for them
    // under its ctn_newFeatureGuide node. The names are the same in both.
    Engine::GameObject* container = GetGameObject().Find("Frame/" + std::string(page.container));
    // Leaves before anything is scaled to 0, so the tap button stays visible and the panel can be
    // closed.
    if (!container) return;
    ShowIllustration(*container, page.illustration);
    SequenceOpen(*container);
}

void GameNewFeatureGuidePanel::SequenceOpen(Engine::GameObject& container) {
    container.SetActive(true);
    mAnim.Kill();
    mAnim = Engine::Sequence::Create();
    // This panel animates no title bar, so a pause of the same 0.3 s stands in its place: the
    // first child starts to grow at 0.5 s, as on the two-page panel.
    mAnim.AppendInterval(0.3f);
    AppendGrowChildren(mAnim, container, btn_tap);
    mAnim.SetLink(this);
}

void GameNewFeatureGuidePanel::OnClickClose() { CloseSelf(true); }

void GameNewFeatureGuidePanel::OnClose() {
    mAnim.Kill();
    mClicks.clear();
    Kit::LowerOpenCount(mCounted);
    UIPanel::OnClose();
}

void RegisterUnlockPanelTypes() {
    static std::once_flag once;
    // Further calls return without registering anything, so any code that needs these types may
    // call this function.
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();
        using Engine::GameObject;
        using Engine::PropertyReader;
        // ReadReference hands the component over through a callback, which writes it straight into
        // the panel's field. A field whose callback is not run keeps its earlier value, which is
        // why the panels test these pointers before use. The callback holds a reference to the
        // field, so the panel must still exist when it runs.
        auto text = [](PropertyReader& p, std::string_view key, Engine::Text*& out) {
            p.ReadReference(key, std::function<void(Engine::Text&)>([&out](Engine::Text& t) { out = &t; }));
        };
        auto image = [](PropertyReader& p, std::string_view key, Engine::Image*& out) {
            p.ReadReference(key, std::function<void(Engine::Image&)>([&out](Engine::Image& i) { out = &i; }));
        };
        auto obj = [](PropertyReader& p, std::string_view key, GameObject*& out) {
            p.ReadReference(key, std::function<void(GameObject&)>([&out](GameObject& o) { out = &o; }));
        };
        // The helpers are captured by value because they are locals of this block, while the
        // registered reader is called later, when a template is loaded. The type name and the keys
        // are the strings looked up in the template, so renaming one here means changing the
        // template too.
        Engine::RegisterComponentType<GameUnlockPropPanel>("GameUnlockPropPanel", [=](GameUnlockPropPanel& c, PropertyReader& p) {
            text(p, "TitleText", c.TitleText);
            image(p, "IconProp", c.IconProp);
            text(p, "ToolText", c.ToolText);
            text(p, "DesText", c.DesText);
        });
        Engine::RegisterComponentType<GameUnlockNewFeaturePanel>(
            "GameUnlockNewFeaturePanel", [=](GameUnlockNewFeaturePanel& c, PropertyReader& p) {
                text(p, "TitleText", c.TitleText);
                text(p, "DesText", c.DesText);
                image(p, "IconNewFeature", c.IconNewFeature);
                obj(p, "btn_img", c.btn_img);
                obj(p, "ctn_container", c.ctn_container);
                obj(p, "ctn_newFeatureGuide", c.ctn_newFeatureGuide);
                obj(p, "title_bar", c.title_bar);
                text(p, "text_title", c.text_title);
                text(p, "text_titleShadow", c.text_titleShadow);
                obj(p, "btn_tap", c.btn_tap);
            });
        // Reads only the titles and the tap button; the guide containers are not wired up but
        // found by path in OpenAnim.
        Engine::RegisterComponentType<GameNewFeatureGuidePanel>(
            "GameNewFeatureGuidePanel", [=](GameNewFeatureGuidePanel& c, PropertyReader& p) {
                text(p, "text_title", c.text_title);
                text(p, "text_titleShadow", c.text_titleShadow);
                obj(p, "btn_tap", c.btn_tap);
            });
    });
}

}  // namespace Tavol::Common
