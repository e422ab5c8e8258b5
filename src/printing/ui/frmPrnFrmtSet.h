// "Print Format Setting": printer, orientation, margins, page range and the
// five fonts of list reports, kept per report id in RptPrnSet.
#pragma once

#include "core/ui/ToolWindow.h"
#include "printing/RptPrnSet.h"
#include "printing/ui/FontChooser.h"

#include <array>
#include <functional>
#include <optional>

#include <QFont>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Holds the settings of a single report per window: the report id is set from outside, loaded on
// first show and used again on saving.
class frmPrnFrmtSet : public ToolWindow {
    Q_OBJECT
public:
    explicit frmPrnFrmtSet(AppState& st, QWidget* parent = nullptr);

    // Asks for a font, starting from the one given, and returns no value when the user cancels. It
    // starts as FontChooser::ask and can be replaced, so setFont can run without that dialog.
    FontChooser::Ask chooseFont;

    // The key for both reading and saving. Set it before the first show, since changing it later
    // does not reload the window and Ok would save the displayed settings under the new id.
    int intOptTypePub = 0;

    void PopCombo();
    void SetDefaults();
    void DispInfo();
    void cmdOk_Click();
    // The index must be 0 to 4, as it goes into the arrays unchecked.
    void setFont(int which);

    QGroupBox* fraPrinter = nullptr;
    QComboBox* cmbPrnName = nullptr;
    QComboBox* cmbPaperSize = nullptr;
    QGroupBox* fraOrientation = nullptr;
    QRadioButton* optPortait = nullptr;
    QRadioButton* optLandScape = nullptr;
    QGroupBox* fraMargin = nullptr;
    QLineEdit* txtTopMargin = nullptr;
    QLineEdit* txtBotMargin = nullptr;
    // Company, company address, report, column head, column detail.
    std::array<QGroupBox*, 5> fraFont{};
    std::array<QPushButton*, 5> cmdFontSet{};
    std::array<QLabel*, 5> lblFontName{};
    std::array<QLabel*, 5> lblFontSize{};
    std::array<QLabel*, 5> lblFontBold{};
    std::array<QLabel*, 5> lblFontItalic{};
    QGroupBox* fraPageRange = nullptr;
    QLineEdit* txtFrPg = nullptr;
    QLineEdit* txtToPg = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The working copy that Ok saves. Call showFont after changing an entry, or its labels stay
    // behind.
    std::array<RptFontSetting, 5> fonts;

private:
    void showFont(int which);
};
