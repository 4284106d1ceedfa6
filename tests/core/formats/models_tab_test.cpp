/*
 * Exercises the editing tab for parameter models: the tab holds a working copy of one model's
 * parameters, and edits reach the shared Models table through save or confirm. Typed fields pass
 * the add rules and land in tab.working; save stores the copy under a name, load replaces it, and
 * confirm offers to apply it to the current model. Where a call asks a question, the answer is
 * queued in TestHost() beforehand and the recorded boxes are compared afterwards.
 */
#include "formats/models_tab.h"

#include <gtest/gtest.h>

#include "support/recording_host.h"

namespace {
using Lines = std::vector<std::string>;

// The size is passed as text because the tab parses it itself: "4" and "0x10" are both accepted.
ParamFields Fields(const char* name, int typeIndex, const char* size, const char* def = "") {
    return ParamFields{name, typeIndex, size, def};
}
}  // namespace

TEST(ModelsTab, AddAndUpdateFollowTheFieldRules) {
    ModelsTab tab = OpenModelsTab();
    EXPECT_TRUE(tab.working.empty());
    EXPECT_TRUE(ModelsTabAddParam(tab, Fields("speed", 0, "4", "1")));
    EXPECT_TRUE(ModelsTabAddParam(tab, Fields("name", 1, "0x10", "a default longer than 15")));
    // An empty name, type index -1 and size 0 are refused without a box. Only size 3 for an
    // integer is explained, so a single error line is expected below.
    EXPECT_FALSE(ModelsTabAddParam(tab, Fields("", 0, "4")));
    EXPECT_FALSE(ModelsTabAddParam(tab, Fields("notype", -1, "4")));
    EXPECT_FALSE(ModelsTabAddParam(tab, Fields("zero", 0, "0")));
    EXPECT_FALSE(ModelsTabAddParam(tab, Fields("small", 0, "3")));
    EXPECT_TRUE(ModelsTabAddParam(tab, Fields("speed", 1, "8", "fast")));  // update in place
    EXPECT_EQ(TestHost().BoxLines(), Lines{"Error: The size must be at least 4 bytes."});
    ASSERT_EQ(tab.working.size(), 2u);
    // The second "speed" replaced the first at the same position, and 0x10 was stored as 16. The
    // other default is cut to its first 15 characters.
    EXPECT_EQ(tab.working[0], (ModelParam{PARAM_RAW, 8, "speed", "fast"}));
    EXPECT_EQ(tab.working[1], (ModelParam{PARAM_RAW, 16, "name", "a default longe"}));
    ParamFields shown = FieldsOfParam(tab.working[1]);
    EXPECT_EQ(shown.typeIndex, 1);
    EXPECT_EQ(shown.size, "16");
    EXPECT_EQ(ParamTypeName(PARAM_INTEGER), "Integer");
    EXPECT_EQ(ParamTypeName(9), "9");

    // Names built from the current count (p2 to p99) are unique, so each call adds a parameter
    // instead of updating one.
    while (tab.working.size() < 100) {
        std::string name = std::to_string(tab.working.size());
        name.insert(name.begin(), 'p');
        ASSERT_TRUE(ModelsTabAddParam(tab, ParamFields{name, 0, "4", ""}));
    }
    TestHost().boxes.clear();
    EXPECT_FALSE(ModelsTabAddParam(tab, Fields("extra", 0, "4")));
    EXPECT_EQ(TestHost().BoxLines(), Lines{"Error: The maximal parameter number is reached."});
    ModelsTabDeleteParam(tab, 0);
    EXPECT_EQ(tab.working.size(), 99u);
    EXPECT_EQ(tab.working[0].name, "name");
}

TEST(ModelsTab, SaveLoadAndConfirm) {
    ModelsTab tab = OpenModelsTab();
    ModelsTabAddParam(tab, Fields("life", 0, "4", "3"));
    EXPECT_EQ(ModelsTabSave(tab, ""), -1);
    EXPECT_EQ(ModelsTabSave(tab, "Enemies"), 1);
    // The 12 header bytes plus 4 for life give 16. Saving again under the same name replaces the
    // entry, and the 8 bytes of text bring it to 24.
    EXPECT_EQ(Models.models[1].recordSize, 16);
    ModelsTabAddParam(tab, Fields("text", 1, "8"));
    EXPECT_EQ(ModelsTabSave(tab, "Enemies"), 1);
    EXPECT_EQ(Models.models.size(), 2u);
    EXPECT_EQ(Models.models[1].recordSize, 24);
    ModelsTabLoad(tab, 0);
    EXPECT_TRUE(tab.working.empty());

    // Unchanged: no question. Changed: the question, and Yes applies to the current model.
    ModelsTabConfirm(tab);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
    ModelsTabLoad(tab, 1);
    // The loaded Enemies parameters differ from those of Default, which is still current. No
    // leaves both as they are, so the next call asks again.
    TestHost().answers.push_back(MsgAnswer::No);
    ModelsTabConfirm(tab);
    EXPECT_TRUE(Models.models[0].params.empty());
    TestHost().answers.push_back(MsgAnswer::Yes);
    ModelsTabConfirm(tab);
    EXPECT_EQ(Models.models[0].params, Models.models[1].params);
    EXPECT_EQ(Models.models[0].recordSize, 24);
    ASSERT_EQ(TestHost().boxes.size(), 2u);
    const MessageBoxSpec& box = TestHost().boxes[0];
    EXPECT_EQ(box.title, "Warning");
    EXPECT_EQ(box.text,
              "Do you want to apply modifications to the model Default?\nNote: to not to get this "
              "message, always save your modifications under a specific model before closing the "
              "dialog box.");
    EXPECT_EQ(box.buttons, MsgButtons::YesNo);
}

TEST(ModelsTab, DeletingModels) {
    EXPECT_FALSE(ModelsTabDeleteModel(0));
    EXPECT_EQ(
        TestHost().BoxLines(),
        Lines{"Error: You can't delete all existing models, at least one must be available."});
    Models.models.push_back(ParamModel{"A", {}, 12});
    Models.models.push_back(ParamModel{"B", {}, 12});
    // B is current at index 2. Deleting A moves B to index 1, so the current index has to follow
    // it.
    Models.current = 2;
    TestHost().boxes.clear();

    // Answers are taken in order: the first refuses to delete A, the second accepts, and the third
    // accepts deleting the current model, which has its own question.
    TestHost().answers = {MsgAnswer::No, MsgAnswer::Yes, MsgAnswer::Yes};
    EXPECT_FALSE(ModelsTabDeleteModel(1));
    EXPECT_TRUE(ModelsTabDeleteModel(1));
    EXPECT_EQ(CurrentModel().name, "B");  // still the same model
    EXPECT_TRUE(ModelsTabDeleteModel(Models.current));
    EXPECT_EQ(Models.current, 0);
    EXPECT_EQ(Models.models.size(), 1u);
    ASSERT_EQ(TestHost().boxes.size(), 3u);
    EXPECT_EQ(TestHost().boxes[0].text,
              "It won't be possible to cancel this operation.\nAre you sure?");
    EXPECT_EQ(TestHost().boxes[0].title, "Attention");
    EXPECT_EQ(TestHost().boxes[0].defaultButton, 1);
    EXPECT_EQ(TestHost().boxes[2].text,
              "You are deleting the model that you are using!\nAre you sure?");
}
