#include "core/ui/MDIPharma.h"

#include "core/Msg.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>

MDIPharma::MDIPharma(AppState& st, QWidget* parent) : QMainWindow(parent), m_st(st)
{
    setObjectName(QStringLiteral("MDIPharma"));
    setWindowTitle(QStringLiteral("Korvane Pharma"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdi);

    QMenu* mnuMain = menuBar()->addMenu(QStringLiteral("&Main  "));
    mnuMain->setObjectName(QStringLiteral("mnuMain"));
    QAction* exit = mnuMain->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    m_lblCompany = new QLabel(this);
    m_lblYear = new QLabel(this);
    m_lblUser = new QLabel(this);
    m_lblDate = new QLabel(this);
    statusBar()->addWidget(m_lblCompany, 3);
    statusBar()->addWidget(m_lblYear, 2);
    statusBar()->addWidget(m_lblUser, 1);
    statusBar()->addPermanentWidget(m_lblDate);
    refreshStatus();
    resize(1100, 720);
}

void MDIPharma::refreshStatus()
{
    m_lblCompany->setText(m_st.gstrCompName);
    m_lblYear->setText(m_st.gintOldId ? QStringLiteral("Year %1 to %2")
                                            .arg(m_st.gdtFrDate.toString(QStringLiteral("dd/MM/yyyy")),
                                                 m_st.gdtToDate.toString(QStringLiteral("dd/MM/yyyy")))
                                      : QString());
    m_lblUser->setText(m_st.gstrUserName);
    m_lblDate->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void MDIPharma::closeEvent(QCloseEvent* e)
{
    if (!Msg::ask(QStringLiteral("Are you sure you want to Exit?"))) {
        e->ignore();
        return;
    }
    m_mdi->closeAllSubWindows();
    m_st.closeAll();
    e->accept();
}
