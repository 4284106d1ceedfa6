/*
 * Builds the editor's popup menu from the current state, chooses items in it and checks what
 * changes. EditorPopupMenu returns a tree of items whose texts, check marks and enabled flags
 * reflect editor and Settings at that moment, so it has to be built again after a change.
 * ChoosePopupItem carries out what it can itself and returns true when the window still has a
 * dialog to open.
 */
#include "editor/popup_menu.h"

#include <gtest/gtest.h>

#include "base/settings.h"
#include "core/editor/editor_fixture.h"
#include "editor/editor_input.h"
#include "editor/specimen.h"

namespace {
using PopupMenu = EditorTest;

// Searches depth first, an item before its children, and returns the first whose whole text
// matches, tab and shortcut included. The pointer leads into the given vector, so it is good only
// until that menu is rebuilt or destroyed; without a match it is nullptr.
const PopupItem* Find(const std::vector<PopupItem>& items, const std::string& text) {
    for (const PopupItem& item : items) {
        if (item.text == text) {
            return &item;
        }
        if (const PopupItem* inner = Find(item.children, text)) {
            return inner;
        }
    }
    return nullptr;
}

// Lists one level only, so a submenu is checked by passing its children.
std::vector<std::string> Texts(const std::vector<PopupItem>& items) {
    std::vector<std::string> texts;
    for (const PopupItem& item : items) {
        texts.push_back(item.text);
    }
    return texts;
}

TEST_F(PopupMenu, IsBuiltFromTheStateAndItsItemsAct) {
    const int ground = AddMap("ground", 2, 2, {0, 1, 2, 3});
    const int decor = AddMap("decor", 2, 2, {0, 1, 2, 3});
    ASSERT_TRUE(OpenEditor(ground));
    ASSERT_EQ(OpenMapPlane(decor), OPEN_DONE);

    std::vector<PopupItem> menu = EditorPopupMenu();
    EXPECT_EQ(Texts(menu),
              (std::vector<std::string>{"Backgrounds...", "Tools...", "Options...",
                                        "Zoom to fit\t   Ctrl+F", "Operations on selection",
                                        "Moving...", "Export the planes as TMX..."}));
    EXPECT_EQ(
        Texts(menu[0].children),
        (std::vector<std::string>{"Active...", "Properties...", "Add a background...\t   Ctrl+M",
                                  "Link...", "One palette for each BG", "Transparents BG"}));
    EXPECT_EQ(Texts(menu[0].children[0].children), (std::vector<std::string>{"ground", "decor"}));
    EXPECT_TRUE(menu[0].children[0].children[0].checked);
    EXPECT_FALSE(menu[0].children[0].children[1].checked);
    EXPECT_EQ(Texts(menu[1].children),
              (std::vector<std::string>{"HEX Mode\t   Ctrl+H", "Bits display", "Specimen map",
                                        "Video memory budget"}));
    EXPECT_FALSE(Find(menu, "Operations on selection")->enabled);
    EXPECT_TRUE(Find(menu, "One palette for each BG")->checked);
    // No plane in the specimen: no window to show.
    EXPECT_FALSE(Find(menu, "Specimen map")->enabled);

    // Switching the plane and the settings happens here; dialogs are the window's.
    EXPECT_FALSE(ChoosePopupItem(menu[0].children[0].children[1]));
    EXPECT_EQ(editor.activePlane, 1);
    EXPECT_FALSE(ChoosePopupItem(*Find(menu, "Transparents BG")));
    EXPECT_EQ(Settings.maps.Transparency, 1);
    // The zoom that fits is set here too: a 2 x 2 map in the 384 x 256 view at the largest.
    SetClientSize(kInitialClientWidth + 128, kInitialClientHeight);
    // With 16-pixel blocks the map is 32 x 32 pixels and would fit 8 times into a height of 256,
    // so 4.0 shows the upper limit at work.
    EXPECT_FALSE(ChoosePopupItem(*Find(menu, "Zoom to fit\t   Ctrl+F")));
    EXPECT_EQ(Settings.editor.Zoom, 4.0);
    EXPECT_TRUE(ChoosePopupItem(*Find(menu, "Link...")));
    EXPECT_TRUE(ChoosePopupItem(*Find(menu, "Add a background...\t   Ctrl+M")));

    // A copied area with a size is what enables the operations on a selection.
    editor.clipboard.width = editor.clipboard.height = 2;
    Settings.modehexa.Enabled = 1;
    menu = EditorPopupMenu();
    EXPECT_TRUE(Find(menu, "Operations on selection")->enabled);
    // While the mode is on, the item is spelt "HEX mode", has no shortcut and opens a submenu; its
    // shortcut moves to Cancel.
    const PopupItem* hex = Find(menu, "HEX mode");
    ASSERT_NE(hex, nullptr);
    EXPECT_TRUE(hex->checked);
    EXPECT_EQ(Texts(hex->children), (std::vector<std::string>{"Cancel\t   Ctrl+H", "Append zeros",
                                                              "Gfx map as background"}));
    EXPECT_TRUE(hex->children[2].checked);
    ChoosePopupItem(hex->children[1]);
    EXPECT_EQ(Settings.modehexa.FillZeros, 1);

    // With a specimen plane the item shows and switches specimen.show itself.
    AddSpecimenPlane(1);
    menu = EditorPopupMenu();
    const PopupItem* specimen = Find(menu, "Specimen map");
    ASSERT_NE(specimen, nullptr);
    EXPECT_TRUE(specimen->enabled);
    EXPECT_TRUE(specimen->checked);
    EXPECT_FALSE(ChoosePopupItem(*specimen));
    EXPECT_FALSE(editor.specimen.shown);
    EXPECT_FALSE(Find(EditorPopupMenu(), "Specimen map")->checked);
}

TEST_F(PopupMenu, AddingABackgroundAtTheLimitSaysSoInsteadOfOpeningTheDialog) {
    const int map = AddMap("ground", 1, 1, {0});
    AppendElement(MakeElement(TYPE_LIST, "enemies", "enemies.lst.c"));
    AppendElement(MakeElement(TYPE_PALETTE, "pal", "pal.pal.c"));
    ASSERT_TRUE(OpenEditor(map));
    // Maps and lists are offered, the palette is not. A map that is already open stays among the
    // choices.
    std::vector<int> choices = BackgroundChoices();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(Project[choices[0]].name, "ground");
    EXPECT_EQ(Project[choices[1]].name, "enemies");
    EXPECT_TRUE(MayAddBackground());
    editor.planeCount = MAX_PLANES;  // as if twenty planes were open
    EXPECT_FALSE(ChoosePopupItem(*Find(EditorPopupMenu(), "Add a background...\t   Ctrl+M")));
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Error: The background limit is reached!"});
    // Only one plane is really open, so the count is put back before the editor is torn down.
    editor.planeCount = 1;
}
}  // namespace
