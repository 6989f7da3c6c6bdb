#pragma once
// The editor's two demo scenes over the variable-size recycling view
// (EditorRecyclingView): MyTest, a ranking of 1,000 rows, and TestScript,
// three views of random items of mixed sizes with buttons that add, remove,
// append and remove the last item. Each is one component that builds its
// scene when it starts; `tornaval --editor --demo MyTest|TestScript` opens one.
#include <map>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "devtools/editor_recycling_view.h"
#include "engine/scene/game_object.h"
#include "engine/scene/subscription.h"

namespace Engine {
class Text;
}

namespace Tavol::DevTools {

struct RankItemData {
    int rank = 0;
    std::string name;
};

class MyTest : public Engine::Component {
public:
    static constexpr int kRowCount = 1000;
    static constexpr float kRowWidth = 822;
    // Rows 1 to 3 are 180 high, the others 100.
    static glm::vec2 RowSize(int rank) { return {kRowWidth, rank <= 3 ? 180.0f : 100.0f}; }

    std::vector<RankItemData> testData;
    EditorRecyclingView* ScrollView() const { return mScrollView.Get(); }

protected:
    void Start() override;

private:
    Engine::Handle<EditorRecyclingView> mScrollView;
    std::map<Engine::GameObject*, Engine::Subscription> mRowClicks;  // one per row element
};

struct DefaultScrollItemData {
    std::string longString;
    std::string name;  // the size class: "XXL", "XL", "L", "M" or "S"
};

class TestScript : public Engine::Component {
public:
    static constexpr int kStartItems = 50;
    static constexpr float kTextWidth = 300;
    // The size of a size class: "XXL" 300 x 120 ... any other name 100 x 80.
    static glm::vec2 SizeOfClass(const std::string& name);
    // The size class of a uniform value in [0, 1].
    static std::string ClassOfValue(float value);

    std::vector<DefaultScrollItemData> testData;
    EditorRecyclingView* scrollView_1() const { return mViews[0].Get(); }
    EditorRecyclingView* scrollView_2() const { return mViews[1].Get(); }
    EditorRecyclingView* scrollView_3() const { return mViews[2].Get(); }

    // Before the scene starts: a fixed seed makes the items repeatable.
    void Seed(unsigned seed) { mRandom.seed(seed); }
    DefaultScrollItemData RandomItem();

    void AddRandomData();
    void RemoveRandomData();
    void AppendRandomData();
    void RemoveLastData();
    void UpdateAllScrollViews();
    void UpdateAllScrollViewsIncrementally();
    // View 3's size of an item: 300 wide, as high as its text laid out there.
    glm::vec2 MeasuredSize(int index);

protected:
    void Start() override;

private:
    std::mt19937 mRandom{std::random_device{}()};
    Engine::Handle<EditorRecyclingView> mViews[3];
    Engine::Handle<Engine::GameObject> templateTextItem, templateTextItemInstance;
    std::vector<Engine::Subscription> mButtons;
};

// A root canvas with the scene's component on a full-canvas rect; returns it.
MyTest* CreateMyTestScene();
TestScript* CreateTestScriptScene(unsigned seed = std::random_device{}());

}  // namespace Tavol::DevTools
