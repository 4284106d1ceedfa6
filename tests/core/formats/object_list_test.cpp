/*
 * Checks how object lists are kept in memory as fixed-size records, written out as C source text
 * and read back. A record holds x, y and type, followed by the parameters of the current model, so
 * a list must be reset to that model's record size before objects are added. The file tests save a
 * list with a tileset, in some cases change the model, the settings or the link, and then load the
 * file through the project's last element. Models, Formats, Settings and the host's message boxes
 * are global state that these tests set and inspect.
 */
#include "formats/object_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "formats/element_files.h"
#include "formats/gba_platform.h"
#include "formats/output_format.h"
#include "project/elements.h"
#include "support/cross_compiler.h"
#include "support/make_element.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
const std::string kRecoveryQuestion =
    "Attention: The list format is incorrect, a more powerful algorithm will be tried to "
    "recuperate your file even if some data is missing or the model has changed. This operation "
    "can fail, so you have to verify if your list is correct before saving it.";

// The model "Enemies": speed (Integer, 4 bytes) and name (Raw, 8 bytes); made current.
ParamModel& EnemiesModel() {
    ParamModel model;
    model.name = "Enemies";
    AddParam(model, "speed", PARAM_INTEGER, 4, "3");
    AddParam(model, "name", PARAM_RAW, 8, "none");
    Models.models.push_back(model);
    // The new model goes behind those already there, so its index is the size minus one.
    Models.current = static_cast<int>(Models.models.size()) - 1;
    // The reference points into the vector, so another push_back to Models.models may leave it
    // dangling.
    return Models.models.back();
}

// Gives the file tests a scratch folder with a real tileset in it, a way to add filled-in objects,
// and a loader whose result lands in the member loaded. The tileset has to be on disk before a
// list is loaded, because a list whose tileset file is missing is refused.
class ObjectLists_ : public testing::Test {
  protected:
    void SetUp() override {
        folder.Enter();
        // The tileset every list file links to.
        std::vector<uint32_t> pixels(64, 0xFF000000u);
        // The 64 pixels make one 8*8 tile, the size that the saved lists state in their header.
        ASSERT_TRUE(GbaSaveTileset(FormatOf(GBA_MODE_15BIT), tileset, nullptr, pixels, 1));
    }
    // Expects a current model laid out like Enemies, with an integer first and an 8-byte text
    // second. A failed assertion leaves just this helper, and the calling test goes on.
    void AddObject(ObjectList& list, int x, int y, int type, int speed, const char* name) {
        ASSERT_TRUE(AddListObject(list, x, y, type));
        const ParamModel& model = CurrentModel();
        // AddListObject puts the new object at the end, so the record to fill in is the one at
        // count - 1.
        SetRecordInt(list.Record(list.count - 1), ParamRecordOffset(model, 0), speed);
        SetRecordText(list.Record(list.count - 1), ParamRecordOffset(model, 1), 8, name);
    }
    ElementReading Load(const std::string& file) {
        // Each call adds one more element to the project, and the load works on that last one, so
        // a test can load the same file again.
        AppendElement(MakeElement(TYPE_LIST, "enemies", file));
        std::vector<uint32_t> tiles;
        return LoadObjectList(CurrentElementFormat(), nullptr, tiles, loaded,
                              Project[Project.count() - 1]);
    }
    ScratchFolder folder;
    Element tileset = MakeElement(TYPE_TILESET, "hero", "hero.til.c");
    ObjectList loaded;
};
}  // namespace

TEST(ObjectList, RecordLayoutAndTemplateExpansion) {
    ParamModel& model = EnemiesModel();
    // Three 4-byte header fields make 12 bytes; speed adds 4 and name 8, which gives 24. The name
    // therefore starts at 12 + 4 = 16.
    EXPECT_EQ(model.recordSize, 24);
    EXPECT_EQ(ParamRecordOffset(model, 1), 16);
    // The #+param# mark of the Standard template repeats for the model's parameters with a comma
    // before each name and nothing after it, which yields ",#speed#,#name#".
    EXPECT_EQ(ExpandListTemplate(), "\r\n\t{#type#,#x#,#y#,#speed#,#name#},");

    // In a name with angle brackets, the part before them is also written as plain text in front
    // of the field. The field is still looked up by the whole name, so a value of 9 comes out as
    // "(u8)9".
    AddParam(model, "(u8)<life>", PARAM_INTEGER, 4, "");
    EXPECT_EQ(ExpandListTemplate(), "\r\n\t{#type#,#x#,#y#,#speed#,#name#,(u8)#(u8)<life>#},");
    std::vector<uint8_t> record(size_t(model.recordSize));
    // The arguments are x = 1, y = 2 and type = 3, while the template writes the type first, hence
    // "3,1,2" in the expected text. The speed 3 and the name "none" are the model's defaults.
    FillNewRecord(record.data(), model.recordSize, model, 1, 2, 3);
    SetRecordInt(record.data(), ParamRecordOffset(model, 2), 9);
    CTextWriter out;
    WriteListRecord(out, ExpandListTemplate(), record.data(), model.recordSize, model);
    EXPECT_EQ(out.Bytes(), "\r\n\t{3,1,2,3,none,(u8)9},");

    // Single quotes, and a format whose record has no parameter field.
    Formats.templates.sets[KIND_LIST].element = "{#x#'#+param:'[':']'#'}";
    // The quoted pieces go before and after each field, here "[" and "]". The single quotes
    // outside the mark are ordinary text and stay.
    EXPECT_EQ(ExpandListTemplate(), "{#x#'[#speed#][#name#][(u8)#(u8)<life>#]'}");
    Formats.templates.sets[KIND_LIST].element = "{#x#} #unclosed";
    CTextWriter cut;
    // A mark without its closing # ends the output: the text before it is written, the space
    // included, and the rest is dropped.
    WriteListRecord(cut, ExpandListTemplate(), record.data(), model.recordSize, model);
    EXPECT_EQ(cut.Bytes(), "{1} ");
}

TEST(ObjectList, WriteOrderAndObjectLimit) {
    EnemiesModel();
    ObjectList list;
    list.Reset(CurrentModel().recordSize, 3);
    Settings.system.maxObjects = 3;
    ASSERT_TRUE(AddListObject(list, 5, 5, 0));
    ASSERT_TRUE(AddListObject(list, 3, 9, 1));
    ASSERT_TRUE(AddListObject(list, 5, 5, 2));
    // Index 1 comes first because its x of 3 is below 5, although its y is larger. Of the two
    // objects at 5,5 the later one, index 2, goes ahead of index 0.
    EXPECT_EQ(ListWriteOrder(list.records.data(), list.recordSize, list.count),
              (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(RecordInt(list.Record(0), ParamRecordOffset(CurrentModel(), 0)), 3);  // default
    EXPECT_EQ(RecordText(list.Record(0), ParamRecordOffset(CurrentModel(), 1), 8), "none");

    // The list already holds three objects, so a fourth is refused with one warning and the count
    // stays as it was.
    EXPECT_FALSE(AddListObject(list, 0, 0, 0));
    EXPECT_EQ(list.count, 3);
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().BoxLines()[0],
              "Error: Too many elements, please redefine the maximum number of elements for lists "
              "in the general options.");
    EXPECT_EQ(TestHost().boxes[0].icon, MsgIcon::Warning);
}

TEST(ObjectList, ObjectParametersDialogRules) {
    ObjectList list;
    // Records of the bare header size have no room for parameters, and no model with parameters is
    // current yet, so the dialog has nothing to show and says so.
    list.Reset(OBJECT_HEADER_SIZE, 4);
    AddListObject(list, 0, 0, 0);
    EXPECT_FALSE(ObjectParamRows(list, 0).has_value());
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Error: You must first define the properties for the "
                                       "object before you can edit them!"});

    EnemiesModel();
    // The record size has grown with the new model, so the list is emptied and sized again before
    // objects are added.
    list.Reset(CurrentModel().recordSize, 4);
    AddListObject(list, 0, 0, 0);
    AddListObject(list, 1, 1, 0);
    AddListObject(list, 2, 2, 0);
    // Object 1 is left out on purpose: further down it must still show the default speed of 3.
    std::vector<int> selected = {0, 2};
    std::vector<std::string> fields = {"0x10", "a long name"};
    StoreObjectParams(list, selected, fields);
    auto rows = ObjectParamRows(list, 2);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].label, " speed");
    // Hexadecimal input is accepted, but the value is shown in decimal, so 0x10 comes back as 16.
    EXPECT_EQ((*rows)[0].value, "16");
    EXPECT_EQ((*rows)[1].value, "a long ");  // cut to the size minus one
    EXPECT_EQ((*ObjectParamRows(list, 1))[0].value, "3");

    // What the dialog shows is stored back unchanged, negative numbers included.
    struct Case {
        const char* typed;
        int32_t stored;
    } cases[] = {{"-5", -5}, {"-0x10", -16}, {"-2147483648", INT32_MIN}, {"12", 12}, {"x", 0}};
    // Each text is stored, shown, and the shown text stored again. "-0x10" becomes -16 and is
    // shown as "-16", which must give -16 once more; text that is no number, such as "x", becomes
    // 0.
    for (const Case& c : cases) {
        StoreObjectParams(list, std::vector<int>{1}, std::vector<std::string>{c.typed, "n"});
        const std::string shown = (*ObjectParamRows(list, 1))[0].value;
        EXPECT_EQ(shown, std::to_string(c.stored)) << c.typed;
        StoreObjectParams(list, std::vector<int>{1}, std::vector<std::string>{shown, "n"});
        EXPECT_EQ((*ObjectParamRows(list, 1))[0].value, shown) << c.typed;
    }
}

// The expected text is derived by hand from the "Standard" list templates.
TEST_F(ObjectLists_, StandardTextAndRoundTrip) {
    EnemiesModel();
    ObjectList list;
    list.Reset(CurrentModel().recordSize, 8);
    AddObject(list, 5, 5, 1, 3, "a");
    AddObject(list, 3, 9, 2, 4, "bb");
    AddObject(list, 5, 5, 3, 7, "c");
    // Both names end up in the file: the model name in the "//Liste" line, where the loader finds
    // it, and the type name in the array's declaration.
    list.modelName = "Enemies";
    list.typeName = "SPRITE_LISTE";
    Element element = MakeElement(TYPE_LIST, "enemies", "enemies.lst.c", "enemies.txt");
    ASSERT_TRUE(SaveObjectList(CurrentElementFormat(), element, &tileset, list));
    // The memory line counts 3 records of 24 bytes, which is 72. The records stand in write order,
    // not in the order they were added, and each begins with the type: the object at 3,9 of type 2
    // becomes {2,3,9,4,bb}.
    EXPECT_EQ(folder.Read("enemies.lst.c"),
              "//enemies.txt\r\n//Converti avec Tessellatrix par Zendrik\r\n"
              "//Liste (\"hero.til.c\", \"Enemies\")\r\n//Taille: 8*8\r\n"
              "//M\xE9moire: 72 octets\r\n\r\n#include \"def.h\"\r\n\r\n"
              "const unsigned int enemies_liste_nbEle=3;\r\n\r\n"
              "const SPRITE_LISTE enemies_liste[]=\t{"
              "\r\n\t{2,3,9,4,bb},\r\n\t{3,5,5,7,c},\r\n\t{1,5,5,3,a},\r\n};\r\n");

    Models.current = 0;  // the file names its model
    const ElementReading reading = Load("enemies.lst.c");
    ASSERT_TRUE(reading.read);
    EXPECT_EQ(CurrentModel().name, "Enemies");
    EXPECT_EQ(loaded.count, 3);
    EXPECT_EQ(loaded.recordSize, 24);
    // The loaded list gets room for as many objects as the settings allow, not for the 8 of the
    // list that was saved.
    EXPECT_EQ(loaded.capacity(), Settings.system.maxObjects);
    EXPECT_EQ(reading.link, "hero.til.c");
    EXPECT_EQ(loaded.typeName, "SPRITE_LISTE");
    ASSERT_TRUE(reading.format.userTexts.has_value());
    // The texts read from a file count from 0, so the one the template calls user[1] is found at
    // index 0.
    EXPECT_EQ((*reading.format.userTexts)[0], "#include \"def.h\"");
    EXPECT_EQ(reading.format.cName, "enemies");
    EXPECT_EQ(reading.format.tileWidth, 8);
    // Maps each loaded record to its index in the saved list, since loading keeps the order of the
    // file.
    const int order[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        // All 24 bytes are compared, so the bytes of the name behind its text must match as well.
        EXPECT_TRUE(std::equal(loaded.Record(i), loaded.Record(i) + 24, list.Record(order[i])))
            << i;
    }
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST_F(ObjectLists_, ModelThatGainedAParameterLoadsThroughTheRecovery) {
    ParamModel& model = EnemiesModel();
    ObjectList list;
    list.Reset(model.recordSize, 8);
    AddObject(list, 10, 20, 1, 5, "bat");
    AddObject(list, 30, 40, 2, 6, "rat");
    list.modelName = "Enemies";
    Element element = MakeElement(TYPE_LIST, "enemies", "enemies.lst.c");
    ASSERT_TRUE(SaveObjectList(CurrentElementFormat(), element, &tileset, list));

    // The file was written with two parameters per object; from here on the model has three, and
    // the plain reading no longer fits.
    AddParam(Models.models[Models.current], "life", PARAM_INTEGER, 4, "100");
    // The answer is queued before the load, because the recovery question comes up while the file
    // is being read.
    TestHost().answers.push_back(MsgAnswer::Ok);
    ASSERT_TRUE(Load("enemies.lst.c").read);
    EXPECT_EQ(TestHost().BoxLines(),
              (std::vector<std::string>{
                  "Debuging: The file format doesn't match with the expected one. (#)",
                  kRecoveryQuestion}));
    const ParamModel& grown = CurrentModel();
    // The 24 bytes the list was saved with, plus 4 for life.
    ASSERT_EQ(loaded.recordSize, 28);
    ASSERT_EQ(loaded.count, 2);
    struct Expected {
        int x, y, type, speed;
        const char* name;
    } expected[] = {{10, 20, 1, 5, "bat"}, {30, 40, 2, 6, "rat"}};
    for (int i = 0; i < 2; ++i) {
        const uint8_t* r = loaded.Record(i);
        EXPECT_EQ(RecordInt(r, 0), expected[i].x);
        EXPECT_EQ(RecordInt(r, 4), expected[i].y);
        EXPECT_EQ(RecordInt(r, 8), expected[i].type);
        EXPECT_EQ(RecordInt(r, ParamRecordOffset(grown, 0)), expected[i].speed);
        EXPECT_EQ(RecordText(r, ParamRecordOffset(grown, 1), 8), expected[i].name);
        EXPECT_EQ(RecordInt(r, ParamRecordOffset(grown, 2)), 100);  // the new parameter's default
    }

    // Cancel fails the load.
    TestHost().boxes.clear();
    TestHost().answers.push_back(MsgAnswer::Cancel);
    // The file and the model are as before, so the answer alone decides, and a cancelled load
    // leaves no objects behind.
    EXPECT_FALSE(Load("enemies.lst.c").read);
    EXPECT_EQ(loaded.count, 0);
}

TEST_F(ObjectLists_, ModelThatLostAParameterKeepsTheOthers) {
    EnemiesModel();
    ObjectList list;
    list.Reset(CurrentModel().recordSize, 8);
    AddObject(list, 1, 2, 3, 4, "x");
    list.modelName = "Enemies";
    Element element = MakeElement(TYPE_LIST, "enemies", "enemies.lst.c");
    ASSERT_TRUE(SaveObjectList(CurrentElementFormat(), element, &tileset, list));

    ParamModel& model = Models.models[Models.current];
    model.params.erase(model.params.begin());  // speed goes
    // Erasing from params directly does not touch recordSize, so it has to be computed again; it
    // drops from 24 to 20.
    ComputeRecordSize(model);
    TestHost().answers.push_back(MsgAnswer::Ok);
    ASSERT_TRUE(Load("enemies.lst.c").read);
    ASSERT_EQ(loaded.count, 1);
    // The file holds {3,1,2,4,x}, in the order type, x, y, speed, name. The header values still
    // land in their fields, and what follows them, "4,x", is left for the name.
    EXPECT_EQ(RecordInt(loaded.Record(0), 0), 1);
    EXPECT_EQ(RecordInt(loaded.Record(0), 8), 3);
    // The model's remaining parameter takes what stands in its place, up to the record's end.
    EXPECT_EQ(RecordText(loaded.Record(0), ParamRecordOffset(CurrentModel(), 0), 8), "4,x");
}

TEST_F(ObjectLists_, RefusedLists) {
    EnemiesModel();
    ObjectList list;
    list.Reset(CurrentModel().recordSize, 8);
    AddObject(list, 1, 1, 1, 1, "a");
    AddObject(list, 2, 2, 2, 2, "b");
    // Saving does not look the model up, so a name that no model has can be written to the file;
    // the load is what fails.
    list.modelName = "Gone";
    Element element = MakeElement(TYPE_LIST, "enemies", "enemies.lst.c");
    ASSERT_TRUE(SaveObjectList(CurrentElementFormat(), element, &tileset, list));
    EXPECT_FALSE(Load("enemies.lst.c").read);
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Error: Unable to use the specified parameter model: Gone"});

    TestHost().boxes.clear();
    // With the model name valid again, the limit below is what stops the two objects from loading.
    list.modelName = "Enemies";
    ASSERT_TRUE(SaveObjectList(CurrentElementFormat(), element, &tileset, list));
    Settings.system.maxObjects = 1;
    EXPECT_FALSE(Load("enemies.lst.c").read);
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{
                  "enemies.lst.c: Unable to load this list because it contains more elements than "
                  "the maximum allowed. Modify the maximum number of elements per list in the "
                  "options."});

    TestHost().boxes.clear();
    // The limit is raised again so that the missing tileset is the one remaining reason to refuse
    // the file.
    Settings.system.maxObjects = 1024;
    Element noTileset = MakeElement(TYPE_TILESET, "t", "missing.til.c");
    ASSERT_TRUE(SaveObjectList(CurrentElementFormat(), element, &noTileset, list));
    EXPECT_FALSE(Load("enemies.lst.c").read);
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"missing.til.c: The specified tileset file doesn't exist"});
}

TEST_F(ObjectLists_, OlderListWithoutModelUsesTheCurrentOne) {
    EnemiesModel();
    // The "//Liste" line names a tileset but no model, and the line ends are partly CR LF and
    // partly bare LF. The record gives type 7, x 8, y 9, speed 10 and the name zz.
    folder.Write("old.lst.c",
                 "//x\r\n//Converti avec Tessellatrix par Zendrik\r\n//Liste (\"hero.til.c\")\r\n"
                 "//Taille: 8*8\r\n//M\xE9moire: 24 octets\r\n\r\n\r\n\r\n"
                 "const unsigned int x_liste_nbEle=1;\n\nconst SPRITE_LISTE x_liste[]=\t{"
                 "\n\t{7,8,9,10,zz},\n};\n");
    ASSERT_TRUE(Load("old.lst.c").read);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
    ASSERT_EQ(loaded.count, 1);
    EXPECT_EQ(RecordInt(loaded.Record(0), 0), 8);
    EXPECT_EQ(RecordText(loaded.Record(0), 16, 8), "zz");
}

// A list file of the "Standard" templates compiles clean on the console's compiler, as C99 and
// as C++17 with every warning an error, once the program's def.h gives the record type: an empty
// list as the creation form writes it, and one with objects.
TEST_F(ObjectLists_, StandardListFilesCompileClean) {
    std::optional<CrossCompiler> compiler = CrossCompilerOrSkip();
    // A skip raised inside a called function does not end the test by itself, so the test has to
    // return here.
    if (!compiler) {
        return;
    }
    // The members stand in the order in which the template writes the values: type, x, y, then the
    // model's parameters.
    folder.Write("def.h",
                 "typedef struct { int type, x, y, speed; const char* name; } SPRITE_LISTE;\n");
    EnemiesModel();
    ObjectList empty;
    empty.Reset(CurrentModel().recordSize, 8);
    empty.modelName = "Enemies";
    empty.typeName = Formats.templates.typesd;
    ASSERT_TRUE(SaveObjectList(CurrentElementFormat(), MakeElement(TYPE_LIST, "none", "none.lst.c"),
                               &tileset, empty));
    ObjectList list;
    list.Reset(CurrentModel().recordSize, 8);
    // Text parameters are written as they are, so the quotes must be part of the value to give a C
    // string. With them the text has 5 characters and fits the 8-byte field.
    AddObject(list, 5, 5, 1, 3, "\"bat\"");
    AddObject(list, 3, 9, 2, 4, "\"rat\"");
    list.modelName = "Enemies";
    list.typeName = Formats.templates.typesd;
    ASSERT_TRUE(SaveObjectList(CurrentElementFormat(),
                               MakeElement(TYPE_LIST, "enemies", "enemies.lst.c"), &tileset, list));
    const std::string include = "-I " + folder.path().string();
    for (const char* name : {"none", "enemies"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = folder / (std::string(name) + ".lst.c");
        const std::filesystem::path object = folder / "list.o";
        EXPECT_EQ(CompileMessages(*compiler, file, SourceLanguage::C99, include, object), "");
        // The symbols are looked up in the C99 object, because a const array or integer in C++ has
        // internal linkage unless it is declared extern.
        EXPECT_TRUE(DefinesGlobalSymbol(*compiler, object, std::string(name) + "_liste"));
        EXPECT_TRUE(DefinesGlobalSymbol(*compiler, object, std::string(name) + "_liste_nbEle"));
        EXPECT_EQ(CompileMessages(*compiler, file, SourceLanguage::Cxx17, include), "");
    }
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}
