/*
 * Opens, shows, hides, closes and re-opens UI panels by name. UIKit's static functions pack their
 * arguments into PanelSearchKeys for UIManager, which looks for a live panel in the table and
 * otherwise has UIKitConfig load a template through a pooled loader and build one. A new panel is
 * registered before it is opened and shown; closing takes it out of the table and clears its info.
 * The back stack keeps a pushed panel's info and closed instance, and a pop opens a new panel from
 * that info. Config, stack and table are single instances shared by all of this.
 */
#include "ui/ui_kit.h"

#include <algorithm>
#include <map>

#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "framework/log_utils.h"
#include "resources/resources_load.h"
#include "services/platform.h"
#include "ui/ui_root.h"

namespace Tavol::Framework {

namespace {

// Matched to kAllUILevels by position, so a level added or moved there needs the same change here.
constexpr std::string_view kLevelNames[] = {"AlwayBottom", "Bg",      "Menu",        "AnimationUnder",
                                            "NavigationPanelLower", "NavigationPanel", "GuideHand", "Panel",
                                            "PopUI",       "AnimationOn", "Guide",     "Toast",
                                            "Forward",     "Net",     "Tip",         "AlwayTop"};

bool IsGone(const UIPanel* panel) { return !panel || panel->IsDestroyed(); }

void Report(Tavol::Common::ReportEvent event, const std::string& name) {
    Tavol::Common::Platform::Instance()->OnReportEvent(event, Tavol::Common::ReportKey::name, name, "", "", "", true);
}

}  // namespace

std::string_view UILevelName(UILevel level) {
    for (size_t i = 0; i < std::size(kAllUILevels); ++i)
        if (kAllUILevels[i] == level) return kLevelNames[i];
    return {};
}

std::string PanelSearchKeys::ToString() const {
    return "PanelSearchKeys PanelType:" + PanelType + " AssetBundleName:" + AssetBundleName +
           " GameObjName:" + SceneObjName + " Level:" + std::string(UILevelName(Level)) +
           " UIData:" + (UIData ? "set" : "");
}

// --- Loaders

std::shared_ptr<TemplateAsset> DefaultPanelLoader::LoadPanelTemplate(const PanelSearchKeys& keys) {
    mPanelTemplate = ResourcesLoad::Instance().GetAsset<TemplateAsset>(keys.SceneObjName, keys.AssetBundleName);
    return mPanelTemplate;
}

void DefaultPanelLoader::LoadPanelTemplateAsync(const PanelSearchKeys& keys,
                                                std::function<void(std::shared_ptr<TemplateAsset>)> callback) {
    ResourcesLoad::Instance().GetAssetAsync<TemplateAsset>(
        keys.SceneObjName, keys.AssetBundleName,
        [this, callback = std::move(callback)](std::shared_ptr<TemplateAsset> asset) {
            // Stored before the callback runs, because the callback may end in Unload, which
            // releases only a stored template. The captured this needs the loader alive until now;
            // LoadPanelAsync sees to that with its box.
            mPanelTemplate = asset;
            if (callback) callback(std::move(asset));
        });
}

void DefaultPanelLoader::Unload(const std::string& sceneObjName, const std::string& assetBundleName) {
    // Dropping the pointer afterwards makes a second call harmless, and after a failed load there
    // is nothing to give back.
    if (mPanelTemplate) ResourcesLoad::Instance().ReleaseAsset(sceneObjName, assetBundleName, mPanelTemplate);
    mPanelTemplate.reset();
}

std::unique_ptr<IPanelLoader> AbstractPanelLoaderPool::AllocateLoader() {
    if (mFree.empty()) return CreatePanelLoader();
    std::unique_ptr<IPanelLoader> loader = std::move(mFree.back());
    mFree.pop_back();
    return loader;
}

void AbstractPanelLoaderPool::RecycleLoader(std::unique_ptr<IPanelLoader> loader) {
    // The pool does not unload what it takes in. A template still held by the loader would be
    // overwritten by the next load without being released.
    if (loader) mFree.push_back(std::move(loader));
}

// --- Table

UIPanelTable::UIPanelTable() = default;

UIPanelTable::Index& UIPanelTable::SceneObjectNameIndex() {
    if (!mSceneObjectNameIndex) {
        // The key is the object's current name, so a panel must be named before it is added and
        // keep that name while it is in the table. A dead handle yields an empty key, which is why
        // LiveOf clears out dead entries itself.
        mSceneObjectNameIndex = std::make_unique<Index>([](const Engine::Handle<UIPanel>& panel) {
            const UIPanel* live = panel.Get();
            return live ? live->GetGameObject().Name() : std::string();
        });
    }
    return *mSceneObjectNameIndex;
}

void UIPanelTable::Add(UIPanel* panel) {
    if (panel) UIKitTable::Add(Engine::Handle<UIPanel>(panel));
}

void UIPanelTable::Remove(UIPanel* panel) {
    if (!panel || !SceneObjectNameIndex().Contains(panel->GetGameObject().Name())) return;
    UIKitTable::Remove(Engine::Handle<UIPanel>(panel));
}

void UIPanelTable::OnAdd(const Engine::Handle<UIPanel>& item) { SceneObjectNameIndex().Add(item); }
void UIPanelTable::OnRemove(const Engine::Handle<UIPanel>& item) { SceneObjectNameIndex().Remove(item); }
void UIPanelTable::OnClear() { SceneObjectNameIndex().Clear(); }

void UIPanelTable::OnDispose() {
    // The null pointer left behind lets a later use of the table build a fresh index.
    if (!mSceneObjectNameIndex) return;
    mSceneObjectNameIndex->Dispose();
    mSceneObjectNameIndex.reset();
}

std::vector<UIPanel*> UIPanelTable::LiveOf(const std::string& name) {
    std::vector<Engine::Handle<UIPanel>>* list = SceneObjectNameIndex().Find(name);
    if (!list) return {};
    // Dead handles are dropped from the stored list during lookup. The caller gets a separate
    // vector, so closing panels while walking it does not disturb the walk.
    list->erase(std::remove_if(list->begin(), list->end(),
                               [](const Engine::Handle<UIPanel>& h) { return IsGone(h.Get()); }),
                list->end());
    std::vector<UIPanel*> live;
    live.reserve(list->size());
    for (const auto& h : *list) live.push_back(h.Get());
    return live;
}

std::vector<UIPanel*> UIPanelTable::GetPanelsByPanelSearchKeys(const PanelSearchKeys& keys) {
    // A given instance outranks the name and is returned only if the table holds it. Level, type
    // and bundle play no part in the search.
    if (keys.Panel) {
        if (IsGone(keys.Panel)) return {};
        for (UIPanel* p : LiveOf(keys.Panel->GetGameObject().Name()))
            if (p == keys.Panel) return {p};
        return {};
    }
    if (keys.SceneObjName.empty()) return {};
    return LiveOf(keys.SceneObjName);
}

std::vector<UIPanel*> UIPanelTable::All() {
    std::vector<UIPanel*> all;
    std::vector<std::string> names;
    for (const auto& [name, list] : SceneObjectNameIndex().Dictionary()) names.push_back(name);
    for (const std::string& name : names)
        for (UIPanel* p : LiveOf(name)) all.push_back(p);
    return all;
}

std::vector<Engine::Handle<UIPanel>> UIPanelTable::GetEnumerator() {
    std::vector<Engine::Handle<UIPanel>> all;
    for (UIPanel* p : All()) all.emplace_back(p);
    return all;
}

// --- Back stack

void UIPanelStack::Push(UIPanel* view) {
    if (IsGone(view)) return;
    // The info is saved before the close. The instance is closed with false where CloseUI passes
    // true, because Pop or Clear destroys it later. Once out of the table it is no longer found by
    // name, so opening that name meanwhile builds another panel.
    mUIStack.push_back({view->Info(), Engine::Handle<UIPanel>(view)});
    view->Close(false, false);
    UIKit::Table().Remove(view);
}

void UIPanelStack::Pop(bool openPanel) {
    if (mUIStack.empty()) {
        LogUtils::PlatformLogWarning("UIPanelStack: pop of an empty back stack ignored");
        return;
    }
    // Taken off the stack before anything else runs, since opening a panel runs panel code that
    // may use the stack again.
    Record record = std::move(mUIStack.back());
    mUIStack.pop_back();
    // The hidden instance is never shown again: a re-open builds a fresh one.
    if (UIPanel* hidden = record.hidden.Get()) Engine::Destroy(&hidden->GetGameObject());
    if (!openPanel || !record.info) return;
    PanelSearchKeys::Ptr search = PanelSearchKeys::Allocate();
    PanelSearchKeys& keys = *search;
    // Only what PanelInfo keeps comes back, including the earlier UIData. The open action and
    // audio flags stay as Allocate gives them.
    keys.SceneObjName = record.info->SceneObjName;
    keys.Level = record.info->Level;
    keys.UIData = record.info->UIData;
    keys.AssetBundleName = record.info->AssetBundleName;
    keys.PanelType = record.info->PanelType;
    UIManager::Instance()->OpenUI(keys);
}

void UIPanelStack::Clear() {
    // The stack is emptied before the first destroy, so code that runs on destruction does not
    // meet half-cleared records.
    std::vector<Record> records = std::move(mUIStack);
    mUIStack.clear();
    for (Record& record : records)
        if (UIPanel* hidden = record.hidden.Get()) Engine::Destroy(&hidden->GetGameObject());
}

// --- Config

UIRoot* UIKitConfig::Root() { return UIRoot::Instance(); }

// Takes over the loader: on success it goes into the panel, on either failure back to the pool.
// The panel returned has no parent yet and is not registered; null means the failure has been
// logged.
UIPanel* UIKitConfig::BuildPanel(const PanelSearchKeys& keys, std::unique_ptr<IPanelLoader> loader,
                                 const std::shared_ptr<TemplateAsset>& asset) {
    if (!asset) {
        LogUtils::LogError("UIKit: panel template \"" + keys.SceneObjName + "\" in \"" + keys.AssetBundleName +
                           "\" cannot be loaded; no panel opened");
        mPool->RecycleLoader(std::move(loader));
        return nullptr;
    }
    Engine::GameObject* object = InstantiateTemplate(*asset, keys.AssetBundleName, nullptr);
    UIPanel* panel = object ? object->GetComponent<UIPanel>() : nullptr;
    if (!panel) {
        LogUtils::LogError("UIKit: template \"" + keys.SceneObjName + "\" carries no panel component; no panel opened");
        // The instance goes before its template is released, and the unload must come before the
        // loader is moved into the pool.
        if (object) Engine::Destroy(object);
        loader->Unload(keys.SceneObjName, keys.AssetBundleName);
        mPool->RecycleLoader(std::move(loader));
        return nullptr;
    }
    panel->SetLoader(std::move(loader));
    return panel;
}

UIPanel* UIKitConfig::LoadPanel(const PanelSearchKeys& keys) {
    std::unique_ptr<IPanelLoader> loader = mPool->AllocateLoader();
    std::shared_ptr<TemplateAsset> asset = loader->LoadPanelTemplate(keys);
    return BuildPanel(keys, std::move(loader), asset);
}

void UIKitConfig::LoadPanelAsync(const PanelSearchKeys& keys, std::function<void(UIPanel*)> callback) {
    // The loader waits in a shared box until the template arrives, then moves into the panel.
    auto box = std::make_shared<std::unique_ptr<IPanelLoader>>(mPool->AllocateLoader());
    IPanelLoader* raw = box->get();
    // A std::function must be copyable and a unique_ptr is not, hence the shared box. keys is
    // captured by value because the caller's may be gone when the template arrives. The callback
    // gets null after a failure, so whoever waits is not left hanging.
    raw->LoadPanelTemplateAsync(keys, [this, keys, box, callback = std::move(callback)](std::shared_ptr<TemplateAsset> asset) {
        UIPanel* panel = BuildPanel(keys, std::move(*box), asset);
        if (callback) callback(panel);
    });
}

void UIKitConfig::SetDefaultSizeOfPanel(UIPanel& panel) {
    Engine::RectTransform* rect = panel.GetGameObject().GetRectTransform();
    if (rect) {
        // Anchors on the parent's corners with a zero size delta stretch the panel over its whole
        // parent, whatever size the template had.
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        glm::vec3 p = rect->LocalPosition();
        rect->SetLocalPosition({p.x, p.y, 0.0f});
    }
    panel.GetTransform().SetLocalScale(glm::vec3(1.0f));
}

// --- Manager

void UIManager::OnSingletonInit() {
    UIRoot* root = UIRoot::Instance();
    LogUtils::PlatformLog(std::string("currentUIRoot:") + (root ? root->GetGameObject().Name() : std::string("none")));
}

// The order matters: the level first, since the default size is relative to the parent; the name
// before the table, which indexes by it; the info and the table entry before Init, so panel code
// run there can already look the panel up.
void UIManager::Register(UIPanel& panel, const PanelSearchKeys& keys) {
    if (UIRoot* root = UIRoot::Instance()) root->SetLevelOfPanel(keys.Level, panel);
    UIKit::Config().SetDefaultSizeOfPanel(panel);
    // Without an object name the type name becomes the key under which the table finds the panel.
    panel.GetGameObject().SetName(!keys.SceneObjName.empty() ? keys.SceneObjName : keys.PanelType);
    panel.OpenAction = keys.OpenAction;
    panel.OpenAudio = keys.OpenAudio;
    panel.CloseAudio = keys.CloseAudio;
    std::shared_ptr<PanelInfo> info = PanelInfo::Allocate();
    info->Init(keys.SceneObjName, keys.Level, keys.UIData, keys.PanelType, keys.AssetBundleName);
    panel.SetInfo(std::move(info));
    UIKit::Table().Add(&panel);
    panel.Init(keys.UIData);
}

// The panel comes back registered but neither opened nor shown; OpenUI does that, whereas
// CreateUIAsync does it itself before its callback.
UIPanel* UIManager::CreateUI(const PanelSearchKeys& keys) {
    UIPanel* panel = UIKit::Config().LoadPanel(keys);
    if (!panel) return nullptr;
    Register(*panel, keys);
    return panel;
}

void UIManager::CreateUIAsync(const PanelSearchKeys& keys, std::function<void(UIPanel*)> callback) {
    UIKit::Config().LoadPanelAsync(keys, [keys, callback = std::move(callback)](UIPanel* panel) {
        if (panel) {
            UIManager::Instance()->Register(*panel, keys);
            panel->Open(keys.UIData);
            panel->Show();
        }
        if (callback) callback(panel);
    });
}

UIPanel* UIManager::OpenUI(const PanelSearchKeys& keys) {
    UIPanel* panel = nullptr;
    // Single reuses the first live panel of that name; another type builds one more, so a name can
    // hold several. A reused panel gets only the new UIData: the level, audio flags and open
    // action in these keys do not touch it.
    if (keys.OpenType == PanelOpenType::Single) {
        std::vector<UIPanel*> found = UIKit::Table().GetPanelsByPanelSearchKeys(keys);
        if (!found.empty()) panel = found.front();
    }
    if (!panel) panel = CreateUI(keys);
    if (!panel) return nullptr;
    panel->Open(keys.UIData);
    panel->Show();
    return panel;
}

void UIManager::OpenUIAsync(const PanelSearchKeys& keys, std::function<void(UIPanel*)> onLoad) {
    if (keys.OpenType == PanelOpenType::Single) {
        std::vector<UIPanel*> found = UIKit::Table().GetPanelsByPanelSearchKeys(keys);
        // For a panel already in the table onLoad runs before this call returns, so callers must
        // be ready for it at once.
        if (!found.empty()) {
            found.front()->Open(keys.UIData);
            found.front()->Show();
            if (onLoad) onLoad(found.front());
            return;
        }
    }
    CreateUIAsync(keys, std::move(onLoad));
}

void UIManager::ShowUI(const PanelSearchKeys& keys) {
    if (UIPanel* panel = GetUI(keys)) panel->Show();
}

void UIManager::HideUI(const PanelSearchKeys& keys) {
    if (UIPanel* panel = GetUI(keys)) panel->Hide();
}

UIPanel* UIManager::GetUI(const PanelSearchKeys& keys) {
    std::vector<UIPanel*> found = UIKit::Table().GetPanelsByPanelSearchKeys(keys);
    return found.empty() ? nullptr : found.front();
}

void UIManager::RemoveUI(const PanelSearchKeys& keys) {
    // Only the table forgets the panel; it is neither hidden nor closed.
    if (UIPanel* panel = GetUI(keys)) UIKit::Table().Remove(panel);
}

void UIManager::CloseUI(const PanelSearchKeys& keys, bool closeAction) {
    std::vector<UIPanel*> found = UIKit::Table().GetPanelsByPanelSearchKeys(keys);
    if (found.empty()) return;
    // With several panels of one name the last in the list is closed, while GetUI returns the
    // first.
    UIPanel* panel = found.back();
    panel->Close(true, closeAction);
    UIKit::Table().Remove(panel);
    // A null info marks the panel as closed: CloseAllUI and ClosePanel by pointer pass over it.
    panel->SetInfo(nullptr);
}

void UIManager::CloseAllUI() {
    // Closing runs panel code, which may open or close panels: walk a copy.
    std::vector<Engine::Handle<UIPanel>> panels;
    for (UIPanel* p : UIKit::Table().All()) panels.emplace_back(p);
    for (const auto& h : panels) {
        UIPanel* panel = h.Get();
        // A panel that an earlier one closed on its way out is gone or has no info, and must not
        // be closed twice.
        if (IsGone(panel) || !panel->Info()) continue;
        panel->Close(true, true);
        UIKit::Table().Remove(panel);
        panel->SetInfo(nullptr);
    }
    // Only what was closed leaves the table: a panel that a closing panel
    // opened on its way out stays registered (and so reachable).
}

void UIManager::HideAllUI() {
    std::vector<Engine::Handle<UIPanel>> panels;
    for (UIPanel* p : UIKit::Table().All()) panels.emplace_back(p);
    for (const auto& h : panels)
        if (UIPanel* panel = h.Get()) panel->Hide();
}

// --- Facade

UIKitConfig& UIKit::Config() {
    static UIKitConfig config;
    return config;
}

UIPanelStack& UIKit::Stack() {
    static UIPanelStack stack;
    return stack;
}

UIPanelTable& UIKit::Table() {
    static UIPanelTable table;
    return table;
}

UIPanel* UIKit::OpenPanel(const std::string& panelName, UILevel level, PanelOpenAction panelOpenAction,
                          const std::string& assetBundleName, UIDataPtr uiData, bool isReport, bool openAudio,
                          bool closeAudio) {
    // Sent before the opening is tried, so an opening that fails is reported too.
    if (isReport) Report(Tavol::Common::ReportEvent::OpenPanel, panelName);
    PanelSearchKeys::Ptr record = PanelSearchKeys::Allocate();
    // keys lives inside record, so whatever outlasts this call has to copy it, as the async
    // loading path does.
    PanelSearchKeys& keys = *record;
    keys.Level = level;
    keys.AssetBundleName = assetBundleName;
    keys.SceneObjName = panelName;
    keys.UIData = std::move(uiData);
    keys.OpenAction = panelOpenAction;
    keys.OpenAudio = openAudio;
    keys.CloseAudio = closeAudio;
    return UIManager::Instance()->OpenUI(keys);
}

// The strings come by value because a coroutine can outlive its caller's arguments.
Engine::Routine UIKit::OpenPanelAsync(std::string panelName, UILevel level, PanelOpenAction panelOpenAction,
                                      std::string assetBundleName, UIDataPtr uiData, bool openAudio, bool closeAudio) {
    PanelSearchKeys::Ptr record = PanelSearchKeys::Allocate();
    PanelSearchKeys& keys = *record;
    keys.Level = level;
    keys.AssetBundleName = std::move(assetBundleName);
    keys.SceneObjName = std::move(panelName);
    keys.UIData = std::move(uiData);
    keys.OpenAction = panelOpenAction;
    keys.OpenAudio = openAudio;
    keys.CloseAudio = closeAudio;
    // Shared, because the load callback may come after the routine itself is dropped. A failed
    // load sets it too and ends the wait. For a panel already open it is true before the first
    // check, so the routine does not wait at all.
    auto done = std::make_shared<bool>(false);
    UIManager::Instance()->OpenUIAsync(keys, [done](UIPanel*) { *done = true; });
    while (!*done) co_await Engine::EndOfFrame{};
}

UIPanel* UIKit::GetPanel(const std::string& panelName) {
    PanelSearchKeys::Ptr record = PanelSearchKeys::Allocate();
    PanelSearchKeys& keys = *record;
    keys.SceneObjName = panelName;
    return UIManager::Instance()->GetUI(keys);
}

void UIKit::ClosePanel(const std::string& panelName, bool pushStack, bool closeAction, bool isReport) {
    // Sent even when no such panel is open, and also for a push. The overload taking a pointer
    // reports neither case.
    if (isReport) Report(Tavol::Common::ReportEvent::ClosePanel, panelName);
    if (pushStack) {
        // closeAction has no effect on this path. A missing panel arrives as null, which Push
        // ignores.
        Stack().Push(GetPanel(panelName));
        return;
    }
    PanelSearchKeys::Ptr record = PanelSearchKeys::Allocate();
    PanelSearchKeys& keys = *record;
    keys.SceneObjName = panelName;
    UIManager::Instance()->CloseUI(keys, closeAction);
}

void UIKit::ClosePanel(UIPanel* panel, bool pushStack, bool isReport) {
    if (pushStack) {
        Stack().Push(panel);
        return;
    }
    if (IsGone(panel) || !panel->Info()) return;
    if (isReport) Report(Tavol::Common::ReportEvent::ClosePanel, panel->Info()->SceneObjName);
    PanelSearchKeys::Ptr record = PanelSearchKeys::Allocate();
    PanelSearchKeys& keys = *record;
    // Searching by instance closes exactly this panel, where its name would pick the last of
    // several.
    keys.Panel = panel;
    UIManager::Instance()->CloseUI(keys, true);
}

void UIKit::ShowPanel(const std::string& panelName) {
    PanelSearchKeys::Ptr record = PanelSearchKeys::Allocate();
    PanelSearchKeys& keys = *record;
    keys.SceneObjName = panelName;
    UIManager::Instance()->ShowUI(keys);
}

void UIKit::HidePanel(const std::string& panelName) {
    PanelSearchKeys::Ptr record = PanelSearchKeys::Allocate();
    PanelSearchKeys& keys = *record;
    keys.SceneObjName = panelName;
    UIManager::Instance()->HideUI(keys);
}

void UIKit::Back(const std::string& panelName) {
    // An empty name skips the close and just goes back. The named panel closes without its close
    // action, while the overload below asks for it.
    if (!panelName.empty()) {
        PanelSearchKeys::Ptr record = PanelSearchKeys::Allocate();
    PanelSearchKeys& keys = *record;
        keys.SceneObjName = panelName;
        UIManager::Instance()->CloseUI(keys, false);
    }
    // The check keeps Pop from logging its warning when there is nothing to go back to.
    if (Stack().GetCount() > 0) Stack().Pop(true);
}

void UIKit::Back(UIPanel* currentPanel) {
    if (!IsGone(currentPanel)) {
        PanelSearchKeys::Ptr record = PanelSearchKeys::Allocate();
    PanelSearchKeys& keys = *record;
        keys.SceneObjName = currentPanel->GetGameObject().Name();
        UIManager::Instance()->CloseUI(keys, true);
    }
    if (Stack().GetCount() > 0) Stack().Pop(true);
}

void UIKit::CloseAllPanel() { UIManager::Instance()->CloseAllUI(); }

void UIKit::HideAllPanel() { UIManager::Instance()->HideAllUI(); }

int UIKit::GetPanelCount() {
    UIRoot* root = Root();
    // Counts the children of the Panel container rather than table entries, so panels on other
    // levels are left out. Without a root the count is 0.
    Engine::GameObject* container = root ? root->LevelContainer(UILevel::Panel) : nullptr;
    return container ? static_cast<int>(container->ChildCount()) : 0;
}

const std::shared_ptr<const Engine::Material>& UIKit::uiGreyMat() {
    // Made on the first call and kept. If the shader is unknown at that moment, null is kept as
    // well and the error is not logged again, so the shader has to be known before anything is
    // greyed.
    static const std::shared_ptr<const Engine::Material> material = [] {
        std::shared_ptr<const Engine::Material> made;
        if (Engine::IsKnownShader(Engine::kUIGreyShader))
            made = std::make_shared<const Engine::Material>(std::string(Engine::kUIGreyShader));
        else
            LogUtils::LogError("UIKit: no shader \"UI/UIGrey\"; views cannot be greyed");
        return made;
    }();
    return material;
}

const std::shared_ptr<const Engine::Material>& UIKit::textGrayMat() {
    // Texts draw with the graphics' grey shader: this text facility has no
    // font materials of its own.
    return uiGreyMat();
}

void UIKit::SetUIDrey(Engine::GameObject* uiObj, bool isGrey, bool onlyChild) {
    if (!uiObj) return;
    // Taking the grey off sets the material to null; a material the graphic had before the greying
    // is not restored.
    const std::shared_ptr<const Engine::Material> grey = isGrey ? uiGreyMat() : nullptr;
    for (Engine::Graphic* graphic : uiObj->GetComponentsInChildren<Engine::Graphic>(false)) {
        if (dynamic_cast<Engine::Text*>(graphic)) continue;  // texts below, whatever onlyChild says
        const Engine::GameObject* owner = &graphic->GetGameObject();
        // With onlyChild the grey reaches uiObj and its direct children, and deeper graphics keep
        // their material.
        if (onlyChild && owner != uiObj && owner->Parent() != uiObj) continue;
        graphic->SetMaterial(grey);
    }
    const std::shared_ptr<const Engine::Material> textGrey = isGrey ? textGrayMat() : nullptr;
    for (Engine::Text* text : uiObj->GetComponentsInChildren<Engine::Text>(false)) text->SetMaterial(textGrey);
}

}  // namespace Tavol::Framework
