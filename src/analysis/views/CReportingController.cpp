/*
 * Implements the reports page widget. The constructor builds every control once and connects each
 * one to a slot. A report choice flows from the combo box, the two button groups and the spin box
 * into a ReportChoices, which buildReport turns into contents for the report view; the view does
 * the paging. After each rebuild or page move, mPageDescriptionChanged refreshes the page label.
 * mNeedsBuild holds back building while the page is hidden, and printing goes through a printer
 * made on first use and a window-modal dialog.
 */
#include "analysis/views/CReportingController.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/CPeriods.h"
#include "analysis/CReportContents.h"
#include "analysis/ReportChoices.h"
#include "analysis/views/CReportPrintView.h"
#include "analysis/views/CReportView.h"
#include "platform/gui/localized_text.h"

namespace ch {

namespace {

// A titled box of radio buttons whose ids are their tags 0, 1, 2.
QGroupBox* radioBox(const QString& title, QButtonGroup* group, std::initializer_list<std::string_view> keys)
{
    auto* box = new QGroupBox(title);
    auto* layout = new QHBoxLayout(box);
    int tag = 0;
    for (std::string_view key : keys) {
        auto* button = new QRadioButton(localizedText(key));
        // Ids follow the order of keys, so the second key clicked gives checkedId 1.
        group->addButton(button, tag++);
        layout->addWidget(button);
    }
    // Checking the first button means checkedId starts at 0 rather than -1; keys must not be
    // empty, since button(0) must exist.
    group->button(0)->setChecked(true);
    return box;
}

// The icon comes from the parent's style, so parent must not be null.
QToolButton* pageButton(const char* name, QStyle::StandardPixmap icon, std::string_view tipKey, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(localizedText(tipKey));
    return button;
}

} // namespace

CReportingController::CReportingController(QWidget* parent)
    : QWidget(parent),
      mPrintSettings(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(72, 90, 72, 90), QPageLayout::Point)
{
    setObjectName(QStringLiteral("mReportingController"));
    buildControls();
    // Fills the label from the still empty report view, since no report is built until the page is
    // first shown.
    announcePageDescription();
}

CReportingController::~CReportingController() = default;

void CReportingController::buildControls()
{
    mGraphSelectionMenu = new QComboBox(this);
    mGraphSelectionMenu->setObjectName(QStringLiteral("mGraphSelectionMenu"));
    mGraphSelectionMenu->addItem(localizedText("BALANCESHEET"), report_tag::kBalanceSheet);
    mGraphSelectionMenu->addItem(localizedText("PLSTATEMENTREPORTTITLE"), report_tag::kProfitAndLoss);
    mGraphSelectionMenu->addItem(localizedText("EXPENSEREPORTTITLE"), report_tag::kExpenseOverview);

    mPeriodicitySelection = new QButtonGroup(this);
    mPeriodicitySelection->setObjectName(QStringLiteral("mPeriodicitySelection"));
    QGroupBox* periodicityBox =
        radioBox(localizedText("REPORTPERIODLENGTH"), mPeriodicitySelection, {"REPORTMONTH", "REPORTQUARTER", "REPORTYEAR"});

    mTimeSelection = new QButtonGroup(this);
    mTimeSelection->setObjectName(QStringLiteral("mTimeSelection"));
    QGroupBox* timeBox = radioBox(localizedText("REPORTFIRSTPERIOD"), mTimeSelection,
                                  {"REPORTCURRENTPERIOD", "REPORTLASTCOMPLETEPERIOD", "REPORTPERIODSAGO"});
    mPeriodsAgoField = new QSpinBox(timeBox);
    mPeriodsAgoField->setObjectName(QStringLiteral("mPeriodsAgoField"));
    // The spin box clamps its value to this range, so periodsAgo never goes below 0 or above
    // kMaxPeriodsAgo.
    mPeriodsAgoField->setRange(0, static_cast<int>(kMaxPeriodsAgo));
    // Starts in step with the checked time button; the connection to
    // isNumberOfPeriodsAgoEnabledChanged below keeps it in step after that.
    mPeriodsAgoField->setEnabled(isNumberOfPeriodsAgoEnabled());
    timeBox->layout()->addWidget(mPeriodsAgoField);

    QToolButton* first = pageButton("firstPage", QStyle::SP_MediaSkipBackward, "REPORTFIRSTPAGE", this);
    QToolButton* previous = pageButton("previousPage", QStyle::SP_MediaSeekBackward, "REPORTPREVIOUSPAGE", this);
    QToolButton* next = pageButton("nextPage", QStyle::SP_MediaSeekForward, "REPORTNEXTPAGE", this);
    QToolButton* last = pageButton("lastPage", QStyle::SP_MediaSkipForward, "REPORTLASTPAGE", this);
    mPageDescriptionField = new QLabel(this);
    mPageDescriptionField->setObjectName(QStringLiteral("mPageDescriptionField"));
    mPageDescriptionField->setAlignment(Qt::AlignCenter);
    // Reserves room for a text of up to four digits on each side of the slash, so paging does not
    // make the toolbar jump.
    mPageDescriptionField->setMinimumWidth(mPageDescriptionField->fontMetrics().horizontalAdvance(QStringLiteral("0000/0000")));
    auto* printButton = new QToolButton(this);
    printButton->setObjectName(QStringLiteral("print"));
    printButton->setText(localizedText("REPORTPRINT"));

    mReportView = new CReportView(this);

    auto* choices = new QHBoxLayout;
    choices->addWidget(mGraphSelectionMenu);
    choices->addWidget(periodicityBox);
    choices->addWidget(timeBox);
    choices->addStretch(1);
    // Left to right after the stretch: first, previous, label, next, last, print.
    for (QWidget* widget : std::initializer_list<QWidget*>{first, previous, mPageDescriptionField, next, last, printButton})
        choices->addWidget(widget);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(mReportView, 1);

    // The slots take no arguments, so the index or id each signal carries is dropped; every slot
    // reads the current state of all controls again.
    connect(mGraphSelectionMenu, &QComboBox::currentIndexChanged, this, &CReportingController::selectReport);
    connect(mPeriodicitySelection, &QButtonGroup::idClicked, this, &CReportingController::setPeriodicity);
    connect(mTimeSelection, &QButtonGroup::idClicked, this, &CReportingController::setPeriod);
    // Each value change rebuilds the report, so typing 12 builds the report twice, once for 1 and
    // once for 12.
    connect(mPeriodsAgoField, &QSpinBox::valueChanged, this, &CReportingController::setNumberOfDaysAgo);
    connect(first, &QToolButton::clicked, this, &CReportingController::firstPage);
    connect(previous, &QToolButton::clicked, this, &CReportingController::previousPage);
    connect(next, &QToolButton::clicked, this, &CReportingController::nextPage);
    connect(last, &QToolButton::clicked, this, &CReportingController::lastPage);
    connect(printButton, &QToolButton::clicked, this, &CReportingController::print);
    // A page count changed by the view itself also refreshes the label.
    connect(mReportView, &CReportView::numberOfPagesChanged, this, &CReportingController::announcePageDescription);
    connect(this, &CReportingController::isNumberOfPeriodsAgoEnabledChanged, this,
            [this] { mPeriodsAgoField->setEnabled(isNumberOfPeriodsAgoEnabled()); });
    connect(this, &CReportingController::mPageDescriptionChanged, this,
            [this] { mPageDescriptionField->setText(mPageDescription()); });
}

bool CReportingController::isNumberOfPeriodsAgoEnabled() const
{
    // Compares the checked id with the tag for "periods ago"; the other two buttons give false.
    return mTimeSelection->checkedId() == relative_period::kPeriodsAgo;
}

QString CReportingController::mPageDescription() const
{
    return mReportView->pageDescription();
}

void CReportingController::announcePageDescription()
{
    emit mPageDescriptionChanged();
}

void CReportingController::selectReport()
{
    rebuildReportContents();
}

void CReportingController::setPeriodicity()
{
    rebuildReportContents();
}

void CReportingController::setPeriod()
{
    emit isNumberOfPeriodsAgoEnabledChanged();
    rebuildReportContents();
}

void CReportingController::setNumberOfDaysAgo()
{
    rebuildReportContents();
}

void CReportingController::setDocument(CDocAccounting* books)
{
    // Nothing to do when the same books are already built. The same books with a build still
    // pending carry on, so a visible page builds at once.
    if (books == mParentDocument && !mNeedsBuild) return;
    mParentDocument = books;
    mNeedsBuild = true;
    // A hidden page, or null books, waits for showEvent to build.
    if (books && isVisible()) rebuildReportContents();
}

void CReportingController::settingsChanged()
{
    mNeedsBuild = true;
    if (mParentDocument && isVisible()) rebuildReportContents();
}

void CReportingController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A first view shows the report of the choices at hand, not an empty page.
    if (mNeedsBuild) rebuildReportContents();
}

void CReportingController::rebuildReportContents()
{
    // The flag is cleared first, so a later showEvent does not build the same report again.
    mNeedsBuild = false;
    ReportChoices choices;
    choices.report = mGraphSelectionMenu->currentData().toInt();
    choices.periodicity = mPeriodicitySelection->checkedId();
    choices.relativePeriod = mTimeSelection->checkedId();
    choices.periodsAgo = mPeriodsAgoField->value();
    // Builds from the books given, which may be null.
    mReportView->setMReportContents(buildReport(mParentDocument, choices));
    // Returns to page 1, because the old page number may be past the new report's end.
    mReportView->firstPage();
    // Announced even if the view did not emit numberOfPagesChanged, since the current page may
    // have changed.
    announcePageDescription();
}

void CReportingController::firstPage()
{
    mReportView->firstPage();
    announcePageDescription();
}

void CReportingController::lastPage()
{
    mReportView->lastPage();
    announcePageDescription();
}

void CReportingController::nextPage()
{
    mReportView->nextPage();
    announcePageDescription();
}

void CReportingController::previousPage()
{
    mReportView->previousPage();
    announcePageDescription();
}

void CReportingController::print()
{
    // The printer is kept after the first print, so the printer picked in the dialog stays for
    // later prints; its page layout is set again from the print settings each time.
    if (!mPrinter) mPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    mPrinter->setPageLayout(mPrintSettings);
    // open() returns at once, and printing happens only on acceptance; the dialog deletes itself
    // when it closes.
    auto* dialog = new QPrintDialog(mPrinter.get(), this);
    dialog->setObjectName(QStringLiteral("printDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::accepted, this, [this] {
        // Stores the user's layout before announcing and printing, so listeners and a later
        // printToPdf both see the new choice.
        mPrintSettings = mPrinter->pageLayout();
        emit printSettingsChanged(mPrintSettings);
        printTo(*mPrinter);
    });
    dialog->open();
}

bool CReportingController::printTo(QPrinter& printer) const
{
    // Prints the contents already in the view; it does not rebuild from the current choices.
    return printReport(mReportView->mReportContents(), printer);
}

bool CReportingController::printToPdf(const QString& path) const
{
    // Uses the stored print settings, not the printer's layout, so a PDF can be written before any
    // print.
    return printReportToPdf(mReportView->mReportContents(), path, mPrintSettings);
}

} // namespace ch
