#pragma once
// The panel manager. Feature code opens, closes, hides and re-opens panels
// through the static facade UIKit by template path; UIManager (a scene
// singleton) finds or creates the panel, places it in its layer of the root
// (ui/ui_root.h) and drives its life cycle (ui/ui_panel.h).
//
// Ownership: the table only refers to open panels through weak handles, so a
// panel destroyed by other means (a scene switch) simply drops out of it. A
// panel owns its loader, which holds the template's reference until the
// panel is destroyed. The back stack owns its records and the hidden panel
// behind each; a hidden panel goes when its record leaves the stack.
//
// Every operation is for the frame-loop thread.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/render/material.h"
#include "framework/scene_singleton.h"
#include "resources/template_asset.h"
#include "ui/ui_kit_table.h"
#include "ui/ui_kit_types.h"
#include "ui/ui_panel.h"

namespace Tavol::Framework {

class UIRoot;

// --- Template loaders

class IPanelLoader {
public:
    virtual ~IPanelLoader() = default;
    // The template, or null (logged by the loading layer) when it cannot be had.
    virtual std::shared_ptr<TemplateAsset> LoadPanelTemplate(const PanelSearchKeys& keys) = 0;
    virtual void LoadPanelTemplateAsync(const PanelSearchKeys& keys,
                                        std::function<void(std::shared_ptr<TemplateAsset>)> callback) = 0;
    // Gives back the reference the load took.
    virtual void Unload(const std::string& sceneObjName, const std::string& assetBundleName) = 0;
};

// Loads through ResourcesLoad: one bundle reference per load, one back per Unload.
class DefaultPanelLoader : public IPanelLoader {
public:
    std::shared_ptr<TemplateAsset> LoadPanelTemplate(const PanelSearchKeys& keys) override;
    void LoadPanelTemplateAsync(const PanelSearchKeys& keys,
                                std::function<void(std::shared_ptr<TemplateAsset>)> callback) override;
    void Unload(const std::string& sceneObjName, const std::string& assetBundleName) override;

private:
    std::shared_ptr<TemplateAsset> mPanelTemplate;
};

class IPanelLoaderPool {
public:
    virtual ~IPanelLoaderPool() = default;
    virtual std::unique_ptr<IPanelLoader> AllocateLoader() = 0;
    virtual void RecycleLoader(std::unique_ptr<IPanelLoader> loader) = 0;
};

class AbstractPanelLoaderPool : public IPanelLoaderPool {
public:
    AbstractPanelLoaderPool() { mFree.reserve(16); }
    std::unique_ptr<IPanelLoader> AllocateLoader() override;
    void RecycleLoader(std::unique_ptr<IPanelLoader> loader) override;
    size_t FreeCount() const { return mFree.size(); }

protected:
    virtual std::unique_ptr<IPanelLoader> CreatePanelLoader() = 0;

private:
    std::vector<std::unique_ptr<IPanelLoader>> mFree;
};

class DefaultPanelLoaderPool : public AbstractPanelLoaderPool {
protected:
    std::unique_ptr<IPanelLoader> CreatePanelLoader() override { return std::make_unique<DefaultPanelLoader>(); }
};

// --- The open-panel table and the back stack

// The open panels, indexed by the name of each panel's object (its template
// path). Panels destroyed elsewhere are dropped from the table on the way.
class UIPanelTable final : public UIKitTable<Engine::Handle<UIPanel>> {
public:
    using Index = UIKitTableIndex<std::string, Engine::Handle<UIPanel>>;

    UIPanelTable();
    using UIKitTable::Add;
    using UIKitTable::Remove;
    void Add(UIPanel* panel);
    // Nothing for a panel whose name the table does not know.
    void Remove(UIPanel* panel);
    // The live panels the keys name: the given instance alone when keys.Panel
    // is set, else every panel of keys.SceneObjName in order of registration.
    std::vector<UIPanel*> GetPanelsByPanelSearchKeys(const PanelSearchKeys& keys);
    // Every live panel, names in the order they first appeared.
    std::vector<UIPanel*> All();
    Index& SceneObjectNameIndex();

protected:
    void OnAdd(const Engine::Handle<UIPanel>& item) override;
    void OnRemove(const Engine::Handle<UIPanel>& item) override;
    void OnClear() override;
    std::vector<Engine::Handle<UIPanel>> GetEnumerator() override;
    void OnDispose() override;

private:
    std::vector<UIPanel*> LiveOf(const std::string& name);

    std::unique_ptr<Index> mSceneObjectNameIndex;
};

class UIPanelStack {
public:
    // Hides the panel (closed-callback and OnClose run, no effect), keeps its
    // record and takes it out of the table. None does nothing.
    void Push(UIPanel* view);
    // Drops the top record and destroys its hidden panel; with openPanel, opens
    // a fresh instance from the record. An empty stack is logged and ignored.
    void Pop(bool openPanel);
    size_t GetCount() const { return mUIStack.size(); }
    // Forgets every record, destroying the hidden panels.
    void Clear();

private:
    struct Record {
        std::shared_ptr<PanelInfo> info;
        Engine::Handle<UIPanel> hidden;
    };
    std::vector<Record> mUIStack;
};

// --- Configuration

class UIKitConfig {
public:
    UIKitConfig() : mPool(std::make_unique<DefaultPanelLoaderPool>()) {}

    UIRoot* Root();
    // The loaded template built into a panel, its loader attached; null (logged)
    // when the template cannot be had or carries no UIPanel.
    UIPanel* LoadPanel(const PanelSearchKeys& keys);
    void LoadPanelAsync(const PanelSearchKeys& keys, std::function<void(UIPanel*)> callback);
    // Stretches the panel over its layer.
    void SetDefaultSizeOfPanel(UIPanel& panel);

    IPanelLoaderPool& PanelLoaderPool() { return *mPool; }
    // Swaps the loader pool (tests and tools load templates their own way).
    void SetPanelLoaderPool(std::unique_ptr<IPanelLoaderPool> pool) { mPool = std::move(pool); }

private:
    UIPanel* BuildPanel(const PanelSearchKeys& keys, std::unique_ptr<IPanelLoader> loader,
                        const std::shared_ptr<TemplateAsset>& asset);

    std::unique_ptr<IPanelLoaderPool> mPool;
};

// --- The manager

class UIManager : public SceneSingleton<UIManager> {
public:
    void OnSingletonInit() override;

    UIPanel* OpenUI(const PanelSearchKeys& keys);
    void OpenUIAsync(const PanelSearchKeys& keys, std::function<void(UIPanel*)> onLoad);
    void ShowUI(const PanelSearchKeys& keys);
    void HideUI(const PanelSearchKeys& keys);
    void CloseAllUI();
    void HideAllUI();
    void CloseUI(const PanelSearchKeys& keys, bool closeAction);
    void RemoveUI(const PanelSearchKeys& keys);
    UIPanel* GetUI(const PanelSearchKeys& keys);
    UIPanel* CreateUI(const PanelSearchKeys& keys);
    void CreateUIAsync(const PanelSearchKeys& keys, std::function<void(UIPanel*)> callback);

private:
    void Register(UIPanel& panel, const PanelSearchKeys& keys);
};

// --- The facade

class UIKit {
public:
    static UIKitConfig& Config();
    static UIPanelStack& Stack();
    static UIPanelTable& Table();
    static UIRoot* Root() { return Config().Root(); }

    // Reports the open first (when isReport), then opens or re-opens the
    // panel and shows it. Null when the template cannot be had (logged).
    static UIPanel* OpenPanel(const std::string& panelName, UILevel level = UILevel::Panel,
                              PanelOpenAction panelOpenAction = PanelOpenAction::Scale,
                              const std::string& assetBundleName = "common.ab", UIDataPtr uiData = nullptr,
                              bool isReport = true, bool openAudio = true, bool closeAudio = true);
    // Opens through the asynchronous load; the routine finishes at the first
    // end of frame after the panel is there (at once when it was open).
    static Engine::Routine OpenPanelAsync(std::string panelName, UILevel level = UILevel::Panel,
                                          PanelOpenAction panelOpenAction = PanelOpenAction::Scale,
                                          std::string assetBundleName = "common.ab", UIDataPtr uiData = nullptr,
                                          bool openAudio = true, bool closeAudio = true);
    // The first registered panel of the name, or null.
    static UIPanel* GetPanel(const std::string& panelName);
    template <class T>
    static T* GetPanel(const std::string& panelName) {
        return dynamic_cast<T*>(GetPanel(panelName));
    }
    // Closes the most recently registered panel of the name; with pushStack it
    // is hidden onto the back stack instead.
    static void ClosePanel(const std::string& panelName, bool pushStack = false, bool closeAction = true,
                           bool isReport = true);
    static void ClosePanel(UIPanel* panel, bool pushStack = false, bool isReport = true);
    static void ShowPanel(const std::string& panelName);
    static void HidePanel(const std::string& panelName);
    // Destroys the panel of that name at once (no effect, no report), then
    // re-opens the top record of the back stack, if any.
    static void Back(const std::string& panelName);
    // Closes the panel with its effect, then re-opens the top record, if any.
    static void Back(UIPanel* currentPanel);
    static void ClearUIPanelStack() { Stack().Clear(); }
    static void PopUIPanelStack() { Stack().Pop(false); }
    static void CloseAllPanel();
    static void HideAllPanel();
    // Children of the Panel layer's container (hidden and closing ones count).
    static int GetPanelCount();
    // Greys what the active graphics on uiObj and below it draw (only those
    // on uiObj and its direct children when onlyChild) and every active text
    // below it, by giving them the grey material; false gives them back their
    // default look.
    static void SetUIDrey(Engine::GameObject* uiObj, bool isGrey, bool onlyChild = false);
    // The grey material of graphics (shader "UI/UIGrey"; null, logged, if the
    // renderers lack it) and of texts, made on first use.
    static const std::shared_ptr<const Engine::Material>& uiGreyMat();
    static const std::shared_ptr<const Engine::Material>& textGrayMat();
};

}  // namespace Tavol::Framework
