// Materials and a renderer's material slots: property copies between
// materials, texture and keyword queries, and one draw per slot in slot order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prefab.h"
#include "engine/render/render_system.h"
#include "tests/support/harness.h"

namespace Engine {
namespace {

using Tavol::Testing::Harness;

TEST(Material, CopyMatchingPropertiesTakesOnlyWhatTheTargetHoldsOfTheSameKind) {
    auto tex = Texture::White();
    Material source("Vehicle");
    source.SetFloat("_Disso_Int", 0.7f);
    source.SetColor("_Color1", {0.1f, 0.2f, 0.3f, 1.0f});
    source.SetTexture("_MainTex1", tex);
    source.SetFloat("_OnlyInSource", 5.0f);
    // A float here and a colour in the target, to check that a matching name is not enough.
    source.SetFloat("_KindDiffers", 2.0f);
    source.EnableKeyword("_DISSOLVE_ON");

    Material target("Dissolve");
    target.SetFloat("_Disso_Int", 0.0f);
    target.SetColor("_Color1", kWhite);
    // A texture set to none still makes the target hold the property, so the copy has to fill it.
    target.SetTexture("_MainTex1", nullptr);
    target.SetFloat("_OnlyInTarget", 9.0f);
    target.SetColor("_KindDiffers", kWhite);

    target.CopyMatchingPropertiesFromMaterial(source);
    EXPECT_FLOAT_EQ(target.GetFloat("_Disso_Int"), 0.7f);
    EXPECT_FLOAT_EQ(target.GetColor("_Color1").g, 0.2f);
    EXPECT_EQ(target.GetTexture("_MainTex1"), tex);
    EXPECT_FALSE(target.HasProperty("_OnlyInSource"));
    EXPECT_FLOAT_EQ(target.GetFloat("_OnlyInTarget"), 9.0f);
    // The second argument is the fallback. Getting it back shows that the target has no float of
    // that name, and the next check shows that its colour was left alone.
    EXPECT_FLOAT_EQ(target.GetFloat("_KindDiffers", -1.0f), -1.0f) << "a float must not land on a colour of the same name";
    EXPECT_FLOAT_EQ(target.GetColor("_KindDiffers").r, 1.0f);
    // The copy covers properties; the shader and the enabled keywords remain the target's own.
    EXPECT_EQ(target.ShaderName(), "Dissolve");
    EXPECT_FALSE(target.IsKeywordEnabled("_DISSOLVE_ON"));

    // Source and target are the same object here, so the copy reads the very properties it writes.
    target.CopyMatchingPropertiesFromMaterial(target);  // onto itself: unchanged
    EXPECT_FLOAT_EQ(target.GetFloat("_Disso_Int"), 0.7f);
}

TEST(Material, HasTextureAndShaderKeywordsAreTheirOwnQuestions) {
    Material m("KeywordTestShader");
    m.SetFloat("_MainTex2", 1.0f);
    EXPECT_FALSE(m.HasTexture("_MainTex2")) << "a float of that name is not a texture";
    m.SetTexture("_MainTex1", nullptr);
    EXPECT_TRUE(m.HasTexture("_MainTex1")) << "a texture property set to none is still held";

    // Registered after m was created, and m still reports the keyword, so the answer comes from
    // the shader's name at the time of the question. The names used here belong to this test,
    // which keeps the registration from affecting others.
    RegisterShaderKeywords("KeywordTestShader", {"_DISSOLVE_ON"});
    EXPECT_TRUE(m.ShaderHasKeyword("_DISSOLVE_ON"));
    EXPECT_FALSE(m.ShaderHasKeyword("_OTHER"));
    EXPECT_FALSE(Material("KeywordTestOther").ShaderHasKeyword("_DISSOLVE_ON")) << "keywords are local to a shader";
    m.EnableKeyword("_DISSOLVE_ON");
    // Enabling twice must leave one entry, so that a single disable turns the keyword off.
    m.EnableKeyword("_DISSOLVE_ON");
    EXPECT_EQ(m.Keywords().size(), 1u);
    m.DisableKeyword("_DISSOLVE_ON");
    EXPECT_FALSE(m.IsKeywordEnabled("_DISSOLVE_ON"));
}

// The red channel serves as a label for each material, so the result reads as the list of draws in
// order. A draw without a material gives -1, which no test colour uses. It reads the last finished
// frame, so changes show up after a StepFrames call.
std::vector<float> DrawnReds() {
    std::vector<float> reds;
    for (const MeshDraw& d : RenderSystem::Current()->LastFrame().meshes)
        reds.push_back(d.material ? d.material->MainColor().r : -1.0f);
    return reds;
}

std::shared_ptr<Material> Red(float r) {
    auto m = std::make_shared<Material>();
    m->SetColor("_Color", {r, 0, 0, 1});
    return m;
}

TEST(MeshRenderer, DrawsOncePerSlotInSlotOrder) {
    Harness h;
    h.EnableUi();
    GameObject* part = GameObject::Create("Part");
    auto* r = part->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Box();

    h.StepFrames(1);
    EXPECT_EQ(DrawnReds(), (std::vector<float>{-1.0f})) << "no slots draws once in the default material";

    // On an empty renderer this creates slot 0, and the appended materials follow as slots 1 and
    // 2.
    r->SetMaterial(Red(0.1f));
    r->AppendMaterial(Red(0.2f));
    r->AppendMaterial(Red(0.3f));
    h.StepFrames(1);
    EXPECT_EQ(DrawnReds(), (std::vector<float>{0.1f, 0.2f, 0.3f}));

    r->RemoveLastMaterial();
    // Replaces slot 0 and leaves the rest: after the removal the slots are 0.1 and 0.2, so the
    // draws become 0.5 and 0.2.
    r->SetMaterial(Red(0.5f));
    EXPECT_EQ(r->MaterialCount(), 2u);
    // An index past the last slot gives null instead of failing.
    EXPECT_EQ(r->MaterialAt(2), nullptr);
    h.StepFrames(1);
    EXPECT_EQ(DrawnReds(), (std::vector<float>{0.5f, 0.2f}));

    r->RemoveLastMaterial();
    r->RemoveLastMaterial();
    r->RemoveLastMaterial();  // past empty: nothing happens
    EXPECT_EQ(r->GetMaterial(), nullptr);
    Destroy(part);
}

TEST(MeshRenderer, TakesTheFiltersSharedMeshWhenItHasNone) {
    Harness h;
    h.EnableUi();
    auto shared = Mesh::Box({2, 1, 4});
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    for (GameObject* o : {a, b}) {
        // The renderers get no mesh of their own, so what they draw has to come from the filter
        // next to them.
        o->AddComponent<MeshFilter>()->sharedMesh = shared;
        o->AddComponent<MeshRenderer>();
    }
    const Bounds bounds = a->GetComponent<MeshFilter>()->GetBounds();
    EXPECT_EQ(bounds.Size(), glm::vec3(2, 1, 4));
    EXPECT_EQ(bounds.Center(), glm::vec3(0));
    GameObject* empty = GameObject::Create("Empty");
    EXPECT_EQ(empty->AddComponent<MeshFilter>()->GetBounds().Size(), glm::vec3(0)) << "no mesh, zero bounds";
    Destroy(empty);

    h.StepFrames(1);
    const auto& meshes = RenderSystem::Current()->LastFrame().meshes;
    ASSERT_EQ(meshes.size(), 2u);
    // Compares pointers: the draws must use the shared mesh itself, not an equal copy.
    EXPECT_EQ(meshes[0].mesh, shared);
    EXPECT_EQ(meshes[1].mesh, shared);

    auto own = Mesh::Plane();
    // Set on b while its filter keeps the shared mesh, so the two compete. b was created second,
    // and its draw is at index 1.
    b->GetComponent<MeshRenderer>()->mesh = own;
    h.StepFrames(1);
    EXPECT_EQ(RenderSystem::Current()->LastFrame().meshes.at(1).mesh, own) << "the renderer's own mesh wins";
    Destroy(a);
    Destroy(b);
}

// Baked lighting fields written by a template survive a copy of the object
// and reach every draw of the renderer's slots.
TEST(MeshRenderer, LightmapFieldsRoundTripThroughATemplateAndReachTheDraws) {
    Harness h;
    h.EnableUi();
    std::shared_ptr<const Prefab> prefab = Prefab::Parse(R"({
      "name": "House",
      "children": [
        {"name": "Wall", "components": [{"type": "MeshRenderer", "mesh": "box", "lightmapIndex": 2,
          "lightmapScale": [0.5, 0.25], "lightmapOffset": [0.125, 0.75],
          "material": {"shader": "Lit"}}]},
        {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "plane", "lightmapIndex": 0,
          "lightmapOffset": [0.5, 0.5]}]},
        {"name": "Shelf", "components": [{"type": "MeshRenderer", "mesh": "box", "lightmapScale": "wide"}]}]})",
                                                         "house.prefab");
    ASSERT_TRUE(prefab);
    GameObject* house = Instantiate(*prefab);
    // Copies the live object rather than the template, so the fields have to survive both ways of
    // creating it.
    GameObject* copy = Instantiate(*house);
    ASSERT_TRUE(copy);
    struct Expected {
        const char* name;
        int index;
        // Scale in x and y, offset in z and w. Wall's scale [0.5, 0.25] and offset [0.125, 0.75]
        // become (0.5, 0.25, 0.125, 0.75), values a float holds exactly, so they can be compared
        // without a tolerance.
        glm::vec4 scaleOffset;
    };
    const Expected expected[] = {
        {"Wall", 2, {0.5f, 0.25f, 0.125f, 0.75f}},
        {"Floor", 0, {1.0f, 1.0f, 0.5f, 0.5f}},  // the scale keeps its default
        {"Shelf", -1, {1.0f, 1.0f, 0.0f, 0.0f}},  // a bad value leaves the defaults
    };
    for (GameObject* root : {house, copy})
        for (const Expected& e : expected) {
            SCOPED_TRACE(e.name);
            auto* r = root->Find(e.name)->GetComponent<MeshRenderer>();
            ASSERT_TRUE(r);
            EXPECT_EQ(r->lightmapIndex, e.index);
            EXPECT_EQ(r->lightmapScaleOffset, e.scaleOffset);
        }

    auto* wall = house->Find("Wall")->GetComponent<MeshRenderer>();
    // The template gave Wall one material, so this is its second slot and the renderer now draws
    // twice.
    wall->AppendMaterial(Red(0.4f));
    // No other renderer has index 5, and the copy's wall keeps its 2, so the number picks out
    // exactly this renderer's draws in the loop below.
    wall->lightmapIndex = 5;  // set in code: the next frame draws with it
    h.StepFrames(1);
    int wallDraws = 0;
    for (const MeshDraw& d : RenderSystem::Current()->LastFrame().meshes) {
        if (d.lightmapIndex != 5) continue;
        ++wallDraws;
        EXPECT_EQ(d.lightmapScaleOffset, glm::vec4(0.5f, 0.25f, 0.125f, 0.75f));
    }
    EXPECT_EQ(wallDraws, 2) << "every slot of the renderer carries its lightmap fields";
    Destroy(house);
    Destroy(copy);
}

}  // namespace
}  // namespace Engine
