// The term-list print dialog on both back ends: the file twin by back end,
// every term of the database in id order.
#include "printing/PrintingTestSupport.h"
#include "core/ui/KeyFilter.h"
#include "printing/ui/ReportPreview.h"
#include "printing/ui/RptTermMst.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

class RptTermMstReport : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        KeyFilter::install();
        ReportPreview::install();
        env->st.gstrCompName = QStringLiteral("Test Pharma");
        TestTerm(env->st).id(2).name(QStringLiteral("Goods once sold will not be taken back.")).insert();
        TestTerm(env->st).id(1).name(QStringLiteral("Payment within 30 days.")).insert();
        TestTerm(env->st).id(3).name(QStringLiteral("Subject to Pune jurisdiction.")).insert();
    }
};

TEST_P(RptTermMstReport, EveryTermInIdOrderToAFile)
{
    RptTermMst dlg(env->st);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Term Master Report"));
    pressAlt(&dlg, Qt::Key_F);
    ASSERT_TRUE(dlg.optFile->isChecked());
    dlg.txtFileName->setFocus();
    QTest::keyClicks(dlg.txtFileName, QStringLiteral("terms.txt"));
    pressAlt(&dlg, Qt::Key_O);
    ASSERT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();

    const bool files = GetParam() == BackEnd::Files;
    EXPECT_EQ(dlg.Cr.reportFileName(),
              files ? QStringLiteral("\\RptTermMst.rpt") : QStringLiteral("\\RptTermMstSQL.rpt"));
    EXPECT_EQ(dlg.Cr.dataFiles().isEmpty(), !files);

    QFile f(QDir(env->st.dataFolder).filePath(QStringLiteral("terms.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype a = text.indexOf(QStringLiteral("      1 Payment within 30 days."));
    const qsizetype b = text.indexOf(QStringLiteral("      2 Goods once sold will not be taken back."));
    const qsizetype c = text.indexOf(QStringLiteral("      3 Subject to Pune jurisdiction."));
    EXPECT_TRUE(a > 0 && a < b && b < c) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Term Master")));
    EXPECT_TRUE(text.contains(QStringLiteral("Test Pharma")));
}

TEST_P(RptTermMstReport, FileWithoutANameRunsNothing)
{
    RptTermMst dlg(env->st);
    dlg.show();
    dlg.optFile->setChecked(true);
    dlg.cmdOk_Click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please enter correct file name."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    EXPECT_TRUE(dlg.Cr.reportFileName().isEmpty()) << "nothing set after the check";
}

INSTANTIATE_BOTH_BACKENDS(RptTermMstReport);

}  // namespace
