// The creation forms of the element panel. The widget holds the controls; the engine's
// creation-form functions hold the rules (what a choice enables, what "Ok!" checks and makes).
// While a form exists it answers the script's form statements.
#pragma once

#include <QWidget>
#include <map>

#include "gui/dialogs/dialogs.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
struct BlockSizeList;

class CreationFormWidget : public QWidget {
    Q_OBJECT
  public:
    CreationFormWidget(CreationForm kind, QWidget* parent);
    ~CreationFormWidget() override;
    CreationForm kind() const { return kind_; }
    // "Ok!": true when elements were created.
    bool Run();

  protected:
    // Enter confirms the form, as "Ok!" does (text fields pass it on).
    void keyPressEvent(QKeyEvent* event) override;

  signals:
    // Elements were added to the project by "Ok!".
    void elementsCreated();

  private:
    void BuildImageForm(bool tilemap);
    void BuildGiantMapForm();
    void BuildObjectListForm();
    void BuildButtons(bool platformOptions);
    void BuildOutputRow();
    void ReadOutputRow(struct ImageForm& form) const;
    void UpdateFormState();
    void BlockSizeChosen(int index);
    void FillElementLists();
    void InstallScriptHooks();
    QComboBox* AddComboRow(const QString& label, QComboBox* combo);
    void AddBlockSizeRow(const QString& label);
    QLineEdit* AddFileRow(const QString& label, const char* name, std::function<void()> browse);
    void BrowseSource();
    void BrowseDestination(QLineEdit* edit, const std::string& extension);

    CreationForm kind_;
    bool running_ = false;
    class QGridLayout* grid_ = nullptr;
    int row_ = 0;
    // The controls the script statements name, by the form's control identifiers.
    std::map<int32_t, QLineEdit*> texts_;
    std::map<int32_t, QCheckBox*> checks_;
    std::map<int32_t, QComboBox*> combos_;
    QLineEdit* cName_ = nullptr;  // the image forms' C name
    // The tilemap form's mirrored and shared tiles (+flip, +share).
    QCheckBox* mirrorTiles_ = nullptr;
    QCheckBox* shareBankTiles_ = nullptr;
    // The image forms' exact colours and game-ready output (+exact, +header, +bin, comp=).
    QCheckBox* exactColours_ = nullptr;
    QCheckBox* header_ = nullptr;
    QCheckBox* binary_ = nullptr;
    QComboBox* compression_ = nullptr;
    QComboBox* colourMode_ = nullptr;
    QComboBox* model_ = nullptr;
    QPushButton* mapBrowse_ = nullptr;
    std::unique_ptr<BlockSizeList> blockSize_;
};
