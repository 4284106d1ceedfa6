// The script names of the creation form's controls and of the tree's categories. They act
// through ScriptControls, which the form installs while it exists; `ok` confirms the form.
#include "convert/creation_form.h"
#include "project/elements.h"
#include "script/script_identifiers.h"

namespace {
void ConfirmForm(const char* /*arguments*/) {
    // The hook can be empty, since the form may not be there when a script runs `ok`. The
    // statement then does nothing, where an unguarded call would go through an empty hook.
    if (ConfirmCreationForm) {
        ConfirmCreationForm();
    }
}

// A tree is picked by the element type it lists, not by a control id as in the four helpers below.
// Both travel as the last argument of ControlProperty, so the PROP_ kind is what tells them apart.
ScriptProperty Tree(const char* name, ElementType category) {
    return ControlProperty(name, PROP_TREE, category);
}
ScriptProperty Text(const char* name, int32_t id) {
    return ControlProperty(name, PROP_TEXT, id);
}
ScriptProperty Check(const char* name, int32_t id) {
    return ControlProperty(name, PROP_CHECK, id);
}
ScriptProperty Radio(const char* name, int32_t id) {
    return ControlProperty(name, PROP_RADIO, id);
}
ScriptProperty Combo(const char* name, int32_t id) {
    return ControlProperty(name, PROP_COMBO, id);
}

// Built during static initialization, so nothing here may count on another file's globals being
// ready. Several names reach one control: `text-02`, `text-dest`, `text-tileset` and `text-sizex`
// all act on FORM_TEXT_2, so a script that sets two of them writes the same box twice. Names
// spelled alike in both languages, such as `check-map`, `combo-tiles` and `ok`, stand only in the
// first list. A new control needs a second entry only where its English name differs.
const ScriptRegistration kFormStatements({
    // French names.
    Tree("arbre-mosaiques", TYPE_TILESET),
    Tree("arbre-cartes", TYPE_MAP),
    Tree("arbre-bitmaps", TYPE_BITMAP),
    Text("texte-01", FORM_TEXT_1),
    Text("texte-02", FORM_TEXT_2),
    Text("texte-03", FORM_TEXT_3),
    Text("texte-04", FORM_TEXT_4),
    Text("texte-05", FORM_TEXT_5),
    Text("texte-source", FORM_TEXT_1),
    Text("texte-dest", FORM_TEXT_2),
    Text("texte-tileset", FORM_TEXT_2),
    Text("texte-taillex", FORM_TEXT_2),
    Text("texte-palette", FORM_TEXT_3),
    Text("texte-tailley", FORM_TEXT_3),
    Text("texte-map", FORM_TEXT_4),
    Text("texte-couleurs", FORM_TEXT_5),
    Check("check-palette", FORM_CHECK_PALETTE),
    Check("check-map", FORM_CHECK_MAP),
    Check("check-tileset", FORM_CHECK_TILESET),
    Check("check-optimise", FORM_CHECK_OPTIMIZE),
    Check("check-16", FORM_CHECK_16),
    Radio("radio-texte", FORM_RADIO_TEXT),
    Radio("radio-rotation", FORM_RADIO_ROTATION),
    Combo("combo-palette", FORM_COMBO_PALETTE),
    Combo("combo-tileset", FORM_COMBO_TILESET),
    Combo("combo-tiles", FORM_COMBO_TILES),
    Combo("combo-map", FORM_COMBO_MAP),
    Combo("combo-taille", FORM_COMBO_SIZE),
    HandlerProperty("ok", ConfirmForm),
    // English names.
    Tree("tree-tilesets", TYPE_TILESET),
    Tree("tree-maps", TYPE_MAP),
    Tree("tree-bitmaps", TYPE_BITMAP),
    Text("text-01", FORM_TEXT_1),
    Text("text-02", FORM_TEXT_2),
    Text("text-03", FORM_TEXT_3),
    Text("text-04", FORM_TEXT_4),
    Text("text-05", FORM_TEXT_5),
    Text("text-source", FORM_TEXT_1),
    Text("text-dest", FORM_TEXT_2),
    Text("text-tileset", FORM_TEXT_2),
    Text("text-sizex", FORM_TEXT_2),
    Text("text-palette", FORM_TEXT_3),
    Text("text-sizey", FORM_TEXT_3),
    Text("text-map", FORM_TEXT_4),
    Text("text-colors", FORM_TEXT_5),
    Check("check-optimize", FORM_CHECK_OPTIMIZE),
    Radio("radio-text", FORM_RADIO_TEXT),
    Combo("combo-size", FORM_COMBO_SIZE),
});
}  // namespace
