/*
 * Shows the open company's option flags and text printer settings and writes them back on save.
 * The flags come from three option strings spread over one panel, and the printer settings from a
 * separate print set. Loading fills the controls inside an error guard; saving merges the panel's
 * values into freshly read strings. The charity scheme button follows one of the flags, both after
 * a load and on each change in the panel.
 */
#include "core/ui/frmCompPref.h"

#include "core/ui/SaveClose.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "core/Preferences.h"
#include "core/ui/FlagPanel.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/MDIPharma.h"
#include "core/ui/WindowRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmCompPref::frmCompPref(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmCompPref"));
    setWindowTitle(QStringLiteral("Company Preferences"));
    auto* lay = new QVBoxLayout(this);
    flags = new FlagPanel(Preferences::CompanyFlags(), 2, this);
    lay->addWidget(flags, 1);
    auto* printer = new QGroupBox(QStringLiteral("Text printer"), this);
    auto* printerForm = new QFormLayout(printer);
    cboTextPrinter = WindowBuild::named<QComboBox>(printer, QStringLiteral("cboTextPrinter"));
    // Editable, because the list holds only ports and installed printers, while a file path has to
    // be typed.
    cboTextPrinter->setEditable(true);
    QStringList choices;
    // Gives LPT1, LPT2 and LPT3; USB001 and the installed printers follow them.
    for (int i = 1; i <= 3; ++i)
        choices << QStringLiteral("LPT%1").arg(i);
    choices << QStringLiteral("USB001") << MdlMisc::InstalledPrinters();
    cboTextPrinter->addItems(choices);
    cboTextPrinter->setToolTip(QStringLiteral("A port (LPT1, USB001), an installed printer, or a full file path"));
    txtPrintFolder = WindowBuild::named<QLineEdit>(printer, QStringLiteral("txtPrintFolder"));
    printerForm->addRow(QStringLiteral("Port, printer or file :"), cboTextPrinter);
    printerForm->addRow(QStringLiteral("Folder of the print files :"), txtPrintFolder);
    lay->addWidget(printer);
    cmdCharityschme =
        WindowBuild::named<QPushButton>(this, QStringLiteral("cmdCharityschme"), QStringLiteral("Charity Scheme"));
    const SaveClose::Buttons foot = SaveClose::addRow(this, lay, {cmdCharityschme}, [this] { cmdSave_Click(); });
    cmdSave = foot.save;
    cmdClose = foot.close;
    // Hidden when no such window is registered, as the button would then have nothing to open.
    cmdCharityschme->setVisible(WindowRegistry::has(QStringLiteral("FrmCharityScheme")));

    connect(flags, &FlagPanel::changed, this, &frmCompPref::updateCharity);
    connect(cmdCharityschme, &QPushButton::clicked, this, [this] {
        // The cast gives null when there is no main window of this type, and the click then does
        // nothing.
        if (auto* main = qobject_cast<MDIPharma*>(m_st.gfrmMain))
            main->showWindow(QStringLiteral("FrmCharityScheme"));
    });
    LoadPreferences();
}

void frmCompPref::LoadPreferences()
{
    ErrorBox::guard(QStringLiteral("Company Preferences"), [&] {
        const Preferences::CompanyStrings s = Preferences::LoadCompany(*m_st.gcnSys, m_st.gintNewId);
        // The keys 1 to 3 tell the panel which option string each text is, so they must agree with
        // the numbering in the flag definitions.
        flags->load({{1, s.res1}, {2, s.res2}, {3, s.res3}});
        const MdlMisc::PrintSet p = MdlMisc::ReadPrintSet(*m_st.gcnSet, m_st.gintNewId);
        // An empty setting stays empty: prints then go to the default printer.
        cboTextPrinter->setCurrentText(p.printName);
        txtPrintFolder->setText(p.folder);
    });
    // Outside the guard, so the button is set from the panel's values even when the load failed.
    updateCharity();
}

void frmCompPref::updateCharity()
{
    // A missing value compares as an empty string, so the button is enabled only for exactly "D".
    cmdCharityschme->setEnabled(flags->values().value(QStringLiteral("cboSalRateSys")) == QLatin1String("D"));
}

bool frmCompPref::cmdSave_Click()
{
    if (!ErrorBox::guard(QStringLiteral("Save preferences"), [&] {
            // Read again at save time, so the panel's values are applied to the strings as they
            // are stored now, not as they were when the window opened.
            const Preferences::CompanyStrings now = Preferences::LoadCompany(*m_st.gcnSys, m_st.gintNewId);
            Preferences::SaveCompany(*m_st.gcnSys, m_st.gintNewId, Preferences::ApplyCompany(now, flags->values()));
            // Shares the guard with the flags: if saving those throws, the print set is not
            // written.
            MdlMisc::SavePrintSet(*m_st.gcnSet, m_st.gintNewId,
                                  {cboTextPrinter->currentText(), txtPrintFolder->text()});
        })) {
        return false;
    }
    Msg::info(QStringLiteral("The preferences have been saved."));
    return true;
}
