#include "ui/ui_kit.h"

#include <algorithm>
#include <map>

#include "engine/graphic.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "resources/resources_load.h"
#include "services/platform.h"
#include "ui/ui_root.h"

namespace Tavol::Framework {

namespace {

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
            mPanelTemplate = asset;
            if (callback) callback(std::move(asset));
        });
}

void DefaultPanelLoader::Unload(const std::string& sceneObjName, const std::string& assetBundleName) {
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
    if (loader) mFree.push_back(std::move(loader));
}

// --- Table

void UIPanelTable::Add(UIPanel* panel) {
    if (!panel) return;
    const std::string& name = panel->GetGameObject().Name();
    auto it = mIndex.find(name);
    if (it == mIndex.end()) {
        it = mIndex.emplace(name, mEntries.size()).first;
        mEntries.push_back({name, {}});
    }
    mEntries[it->second].panels.emplace_back(panel);
}

void UIPanelTable::Remove(UIPanel* panel) {
    if (!panel) return;
    auto it = mIndex.find(panel->GetGameObject().Name());
    if (it == mIndex.end()) return;
    auto& list = mEntries[it->second].panels;
    auto found = std::find(list.begin(), list.end(), Engine::Handle<UIPanel>(panel));
    if (found != list.end()) list.erase(found);
}

void UIPanelTable::Clear() {
    mEntries.clear();
    mIndex.clear();
}

std::vector<UIPanel*> UIPanelTable::LiveOf(Entry& entry) {
    std::vector<UIPanel*> live;
    auto& list = entry.panels;
    list.erase(std::remove_if(list.begin(), list.end(), [](const Engine::Handle<UIPanel>& h) { return IsGone(h.Get()); }),
               list.end());
    live.reserve(list.size());
    for (const auto& h : list) live.push_back(h.Get());
    return live;
}

std::vector<UIPanel*> UIPanelTable::GetPanelsByPanelSearchKeys(const PanelSearchKeys& keys) {
    if (keys.Panel) {
        if (IsGone(keys.Panel)) return {};
        auto it = mIndex.find(keys.Panel->GetGameObject().Name());
        if (it == mIndex.end()) return {};
        for (UIPanel* p : LiveOf(mEntries[it->second]))
            if (p == keys.Panel) return {p};
        return {};
    }
    if (keys.SceneObjName.empty()) return {};
    auto it = mIndex.find(keys.SceneObjName);
    if (it == mIndex.end()) return {};
    return LiveOf(mEntries[it->second]);
}

std::vector<UIPanel*> UIPanelTable::All() {
    std::vector<UIPanel*> all;
    for (Entry& entry : mEntries)
        for (UIPanel* p : LiveOf(entry)) all.push_back(p);
    return all;
}

// --- Back stack

void UIPanelStack::Push(UIPanel* view) {
    if (IsGone(view)) return;
    mUIStack.push_back({view->Info(), Engine::Handle<UIPanel>(view)});
    view->Close(false, false);
    UIKit::Table().Remove(view);
}

void UIPanelStack::Pop(bool openPanel) {
    if (mUIStack.empty()) {
        Engine::LogWarning("UIPanelStack: pop of an empty back stack ignored");
        return;
    }
    Record record = std::move(mUIStack.back());
    mUIStack.pop_back();
    // The hidden instance is never shown again: a re-open builds a fresh one.
    if (UIPanel* hidden = record.hidden.Get()) Engine::Destroy(&hidden->GetGameObject());
    if (!openPanel || !record.info) return;
    PanelSearchKeys keys;
    keys.SceneObjName = record.info->SceneObjName;
    keys.Level = record.info->Level;
    keys.UIData = record.info->UIData;
    keys.AssetBundleName = record.info->AssetBundleName;
    keys.PanelType = record.info->PanelType;
    UIManager::Instance()->OpenUI(keys);
}

void UIPanelStack::Clear() {
    std::vector<Record> records = std::move(mUIStack);
    mUIStack.clear();
    for (Record& record : records)
        if (UIPanel* hidden = record.hidden.Get()) Engine::Destroy(&hidden->GetGameObject());
}

// --- Config

UIRoot* UIKitConfig::Root() { return UIRoot::Instance(); }

UIPanel* UIKitConfig::BuildPanel(const PanelSearchKeys& keys, std::unique_ptr<IPanelLoader> loader,
                                 const std::shared_ptr<TemplateAsset>& asset) {
    if (!asset) {
        Engine::LogError("UIKit: panel template \"" + keys.SceneObjName + "\" in \"" + keys.AssetBundleName +
                         "\" cannot be loaded; no panel opened");
        mPool->RecycleLoader(std::move(loader));
        return nullptr;
    }
    Engine::GameObject* object = InstantiateTemplate(*asset, keys.AssetBundleName, nullptr);
    UIPanel* panel = object ? object->GetComponent<UIPanel>() : nullptr;
    if (!panel) {
        Engine::LogError("UIKit: template \"" + keys.SceneObjName + "\" carries no panel component; no panel opened");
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
    raw->LoadPanelTemplateAsync(keys, [this, keys, box, callback = std::move(callback)](std::shared_ptr<TemplateAsset> asset) {
        UIPanel* panel = BuildPanel(keys, std::move(*box), asset);
        if (callback) callback(panel);
    });
}

void UIKitConfig::SetDefaultSizeOfPanel(UIPanel& panel) {
    Engine::RectTransform* rect = panel.GetGameObject().GetRectTransform();
    if (rect) {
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
    Engine::LogInfo(std::string("currentUIRoot:") + (root ? root->GetGameObject().Name() : std::string("none")));
}

void UIManager::Register(UIPanel& panel, const PanelSearchKeys& keys) {
    if (UIRoot* root = UIRoot::Instance()) root->SetLevelOfPanel(keys.Level, panel);
    UIKit::Config().SetDefaultSizeOfPanel(panel);
    panel.GetGameObject().SetName(!keys.SceneObjName.empty() ? keys.SceneObjName : keys.PanelType);
    panel.OpenAction = keys.OpenAction;
    panel.OpenAudio = keys.OpenAudio;
    panel.CloseAudio = keys.CloseAudio;
    auto info = std::make_shared<PanelInfo>();
    info->Init(keys.SceneObjName, keys.Level, keys.UIData, keys.PanelType, keys.AssetBundleName);
    panel.SetInfo(std::move(info));
    UIKit::Table().Add(&panel);
    panel.Init(keys.UIData);
}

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
    if (UIPanel* panel = GetUI(keys)) UIKit::Table().Remove(panel);
}

void UIManager::CloseUI(const PanelSearchKeys& keys, bool closeAction) {
    std::vector<UIPanel*> found = UIKit::Table().GetPanelsByPanelSearchKeys(keys);
    if (found.empty()) return;
    UIPanel* panel = found.back();
    panel->Close(true, closeAction);
    UIKit::Table().Remove(panel);
    panel->SetInfo(nullptr);
}

void UIManager::CloseAllUI() {
    // Closing runs panel code, which may open or close panels: walk a copy.
    std::vector<Engine::Handle<UIPanel>> panels;
    for (UIPanel* p : UIKit::Table().All()) panels.emplace_back(p);
    for (const auto& h : panels) {
        UIPanel* panel = h.Get();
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
    if (isReport) Report(Tavol::Common::ReportEvent::OpenPanel, panelName);
    PanelSearchKeys keys;
    keys.Level = level;
    keys.AssetBundleName = assetBundleName;
    keys.SceneObjName = panelName;
    keys.UIData = std::move(uiData);
    keys.OpenAction = panelOpenAction;
    keys.OpenAudio = openAudio;
    keys.CloseAudio = closeAudio;
    return UIManager::Instance()->OpenUI(keys);
}

Engine::Routine UIKit::OpenPanelAsync(std::string panelName, UILevel level, PanelOpenAction panelOpenAction,
                                      std::string assetBundleName, UIDataPtr uiData, bool openAudio, bool closeAudio) {
    PanelSearchKeys keys;
    keys.Level = level;
    keys.AssetBundleName = std::move(assetBundleName);
    keys.SceneObjName = std::move(panelName);
    keys.UIData = std::move(uiData);
    keys.OpenAction = panelOpenAction;
    keys.OpenAudio = openAudio;
    keys.CloseAudio = closeAudio;
    auto done = std::make_shared<bool>(false);
    UIManager::Instance()->OpenUIAsync(keys, [done](UIPanel*) { *done = true; });
    while (!*done) co_await Engine::EndOfFrame{};
}

UIPanel* UIKit::GetPanel(const std::string& panelName) {
    PanelSearchKeys keys;
    keys.SceneObjName = panelName;
    return UIManager::Instance()->GetUI(keys);
}

void UIKit::ClosePanel(const std::string& panelName, bool pushStack, bool closeAction, bool isReport) {
    if (isReport) Report(Tavol::Common::ReportEvent::ClosePanel, panelName);
    if (pushStack) {
        Stack().Push(GetPanel(panelName));
        return;
    }
    PanelSearchKeys keys;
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
    PanelSearchKeys keys;
    keys.Panel = panel;
    UIManager::Instance()->CloseUI(keys, true);
}

void UIKit::ShowPanel(const std::string& panelName) {
    PanelSearchKeys keys;
    keys.SceneObjName = panelName;
    UIManager::Instance()->ShowUI(keys);
}

void UIKit::HidePanel(const std::string& panelName) {
    PanelSearchKeys keys;
    keys.SceneObjName = panelName;
    UIManager::Instance()->HideUI(keys);
}

void UIKit::Back(const std::string& panelName) {
    if (!panelName.empty()) {
        PanelSearchKeys keys;
        keys.SceneObjName = panelName;
        UIManager::Instance()->CloseUI(keys, false);
    }
    if (Stack().GetCount() > 0) Stack().Pop(true);
}

void UIKit::Back(UIPanel* currentPanel) {
    if (!IsGone(currentPanel)) {
        PanelSearchKeys keys;
        keys.SceneObjName = currentPanel->GetGameObject().Name();
        UIManager::Instance()->CloseUI(keys, true);
    }
    if (Stack().GetCount() > 0) Stack().Pop(true);
}

void UIKit::CloseAllPanel() { UIManager::Instance()->CloseAllUI(); }

void UIKit::HideAllPanel() { UIManager::Instance()->HideAllUI(); }

int UIKit::GetPanelCount() {
    UIRoot* root = Root();
    Engine::GameObject* container = root ? root->LevelContainer(UILevel::Panel) : nullptr;
    return container ? static_cast<int>(container->ChildCount()) : 0;
}

namespace {

// What a greyed graphic looked like before, kept on the graphic's object.
class UIGreyMemory : public Engine::Component {
public:
    std::map<Engine::Graphic*, Engine::Color> original;
};

Engine::Color GreyOf(const Engine::Color& c) {
    const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {y, y, y, c.a};
}

void SetGrey(Engine::Graphic& graphic, bool isGrey) {
    Engine::GameObject& object = graphic.GetGameObject();
    auto* memory = object.GetComponent<UIGreyMemory>();
    if (isGrey) {
        if (!memory) memory = object.AddComponent<UIGreyMemory>();
        if (memory->original.count(&graphic)) return;  // already grey: keep the true original
        memory->original[&graphic] = graphic.GetColor();
        graphic.SetColor(GreyOf(graphic.GetColor()));
        return;
    }
    if (!memory) return;
    auto it = memory->original.find(&graphic);
    if (it == memory->original.end()) return;
    graphic.SetColor(it->second);
    memory->original.erase(it);
}

}  // namespace

void UIKit::SetUIDrey(Engine::GameObject* uiObj, bool isGrey, bool onlyChild) {
    if (!uiObj) return;
    std::vector<Engine::Graphic*> graphics = uiObj->GetComponentsInChildren<Engine::Graphic>(false);
    for (Engine::Graphic* graphic : graphics) {
        const bool isText = dynamic_cast<Engine::Text*>(graphic) != nullptr;
        Engine::GameObject* owner = &graphic->GetGameObject();
        const bool near = owner == uiObj || owner->Parent() == uiObj;
        // Texts follow the grey wherever they sit; other graphics only near uiObj when onlyChild.
        if (!isText && onlyChild && !near) continue;
        SetGrey(*graphic, isGrey);
    }
}

}  // namespace Tavol::Framework
