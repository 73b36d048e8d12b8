/*
 * A four-page assistant that builds a delimited-text import definition from an example file and
 * saves it in the import definition folder. The widgets only show and collect values, while
 * mHandler keeps the settings, the file's lines and the current page, decides which page comes
 * before, and makes and saves the definition. Each press of Next reads the showing page's widgets
 * into mHandler, has it compute what the next page shows, and then shows that page, so each page's
 * content is rebuilt from the page before. On the last page Next saves, and only a successful save
 * ends the sheet as confirmed.
 */
#include "import/views/fileImportAssistantWindowController.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "import/DefinitionDescription.h"
#include "import/ImportDefinition.h"
#include "import/views/ColumnDragging.h"
#include "model/foundation/CErrorManager.h"
#include "platform/gui/localized_text.h"

namespace ch {

namespace {

// Pairs a role with the object name its field gets.
struct RoleField {
    AssistantRole role;
    const char* name;
};

// The fields are laid out two per row in this order, but they are stored by the numeric value of
// role, so readRoles finds each one whatever its place here.
constexpr RoleField kRoleFields[kAssistantRoleCount] = {
    {AssistantRole::OwnAccountNumber, "ownAccountNumberColumnNumberField"},
    {AssistantRole::BookingDate, "bookingDateColumnNumberField"},
    {AssistantRole::ValueDate, "valueDateColumnNumberField"},
    {AssistantRole::TransactionRef, "transactionRefColumnNumberField"},
    {AssistantRole::CounterpartyAccountNumber, "counterpartyAccountNumberColumnNumberField"},
    {AssistantRole::CounterpartyName, "counterpartyNameColumnNumberField"},
    {AssistantRole::CounterpartyStreet, "counterpartyStreetColumnNumberField"},
    {AssistantRole::CounterpartyCity, "counterpartyCityColumnNumberField"},
    {AssistantRole::Communication, "communicationColumnNumberField"},
    {AssistantRole::Amount, "amountColumnNumberField"},
    {AssistantRole::CurrencyCode, "currencyCodeColumnNumberField"},
    {AssistantRole::Sign, "signSymbolColumnNumberField"},
    {AssistantRole::TransactionTypeCode, "transactionTypeCodeColumnNumberField"},
    {AssistantRole::OutAmount, "fromAmountColumnNumberField"},
    {AssistantRole::InAmount, "toAmountColumnNumberField"},
    {AssistantRole::Country, "countryColumnNumberField"},
    {AssistantRole::BIC, "BICColumnNumberField"},
};

// Names a widget as it is made and hands it back with its own type, so construction, naming and
// assignment fit in one expression.
template <class T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A number field for counts of lines or columns, held to 0 through 1000, which also keeps
// readSettings' casts to unsigned from seeing a negative value.
QSpinBox* countField(const char* name, int value, QWidget* parent)
{
    auto* field = named(new QSpinBox(parent), name);
    field->setRange(0, 1000);
    field->setValue(value);
    return field;
}

// Wraps a page's layout in a parentless widget; adding it to the stacked widget gives it its
// parent.
QWidget* page(QLayout* layout)
{
    auto* made = new QWidget;
    made->setLayout(layout);
    return made;
}

} // namespace

// The pages are added in the order of their numbers, because each addWidget takes the next index
// of the stack, and showPage selects pages by that index.
fileImportAssistantWindowController::fileImportAssistantWindowController(QWidget* parent)
    : Sheet(parent), mFolder(importDefinitionFolder())
{
    setObjectName(QStringLiteral("ImportFileDefinitionAssistant"));
    setWindowTitle(localizedText("ASSTITLE"));
    mainTab = named(new QStackedWidget(this), "mainTab");
    const AssistantSettings& start = mHandler.settings;

    // Page 0: the example file.
    exampleFileField = named(new QLineEdit(this), "exampleFileField");
    auto* choose = named(new QPushButton(localizedText("ASSCHOOSEFILE"), this), "chooseExampleFileButton");
    connect(choose, &QPushButton::clicked, this, &fileImportAssistantWindowController::chooseExampleFile);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(exampleFileField, 1);
    fileRow->addWidget(choose);
    auto* first = new QVBoxLayout;
    auto* intro = new QLabel(localizedText("ASSPAGE0TEXT"));
    intro->setWordWrap(true);
    first->addWidget(intro);
    first->addLayout(fileRow);
    first->addStretch(1);
    mainTab->addWidget(page(first));

    // Page 1: the record rules.
    rawLines = named(new QPlainTextEdit(this), "rawLineTable");
    rawLines->setReadOnly(true);
    rawLines->setLineWrapMode(QPlainTextEdit::NoWrap);
    useTabButton = named(new QRadioButton(localizedText("ASSTAB"), this), "useTabButton");
    auto* useField = new QRadioButton(localizedText("ASSSEPARATOR"), this);
    // Only this button is set from the starting settings; readSettings later takes useTab from
    // whether useTabButton is checked.
    useField->setChecked(!start.useTab);
    separatorCharacterField = named(new QLineEdit(QString::fromStdString(start.separator), this),
                                    "separatorCharacterField");
    surroundingCharacterField = named(new QLineEdit(QString::fromStdString(start.quote), this),
                                      "surroundingCharacterField");
    deleteSurroundingCharsButton = named(new QCheckBox(localizedText("ASSDELETEQUOTES"), this), "deleteSurroundingCharsButton");
    deleteSurroundingCharsButton->setChecked(start.deleteSurrounding);
    numberOfLinesToSkipField = countField("numberOfLinesToSkipField", int(start.linesToSkip), this);
    minNumberOfColumsField = countField("minNumberOfColumsField", int(start.minimumColumns), this);
    maxNumberOfColumsField = countField("maxNumberOfColumsField", int(start.maximumColumns), this);
    auto* separatorRow = new QHBoxLayout;
    separatorRow->addWidget(useTabButton);
    separatorRow->addWidget(useField);
    separatorRow->addWidget(separatorCharacterField);
    auto* rules = new QFormLayout;
    rules->addRow(localizedText("ASSSEPARATORLABEL"), separatorRow);
    rules->addRow(localizedText("ASSQUOTE"), surroundingCharacterField);
    rules->addRow(QString(), deleteSurroundingCharsButton);
    rules->addRow(localizedText("ASSSKIP"), numberOfLinesToSkipField);
    rules->addRow(localizedText("ASSMINCOLUMNS"), minNumberOfColumsField);
    rules->addRow(localizedText("ASSMAXCOLUMNS"), maxNumberOfColumsField);
    auto* second = new QVBoxLayout;
    second->addWidget(rawLines, 1);
    second->addLayout(rules);
    mainTab->addWidget(page(second));

    // Page 2: columns onto roles.
    mColumns = named(new columnDraggingTable(this), "columnizedTable");
    auto* roles = new QGridLayout;
    // Each field is stored at its role's value, the slot readRoles reads back as AssistantRole(i).
    // Entry i sits in row i / 2 with its label in column 0 or 2 and its field just right of it, so
    // entry 5 takes row 2, label column 2, field column 3.
    for (std::size_t i = 0; i < kAssistantRoleCount; ++i) {
        const RoleField& role = kRoleFields[i];
        RoleTokenField* field = named(new RoleTokenField(this), role.name);
        mRoleFields[std::size_t(role.role)] = field;
        const int row = int(i / 2), column = int(i % 2) * 2;
        roles->addWidget(new QLabel(localizedText(ImportDefinitionAssistant::roleLabelKey(role.role))),
                         row, column);
        roles->addWidget(field, row, column + 1);
    }
    incomeSignField = named(new QLineEdit(this), "incomeSignField");
    expenseSignField = named(new QLineEdit(this), "expenseSignField");
    dateFormatField = named(new QLineEdit(this), "dateFormatField");
    // The first row after the roles, rounded up so that an odd count's half-filled last row is not
    // reused: 17 roles fill rows 0 to 8 and give 9.
    const int next = int((kAssistantRoleCount + 1) / 2);
    roles->addWidget(new QLabel(localizedText("ASSINCOMESIGN")), next, 0);
    roles->addWidget(incomeSignField, next, 1);
    roles->addWidget(new QLabel(localizedText("ASSEXPENSESIGN")), next, 2);
    roles->addWidget(expenseSignField, next, 3);
    roles->addWidget(new QLabel(localizedText("ASSDATEFORMAT")), next + 1, 0);
    roles->addWidget(dateFormatField, next + 1, 1);
    // Four empty rows for type codes and their descriptions; readRoles keeps only rows whose two
    // cells both hold an item.
    transactionTypeCodeTable = named(new QTableWidget(4, 2, this), "transactionTypeCodeTable");
    transactionTypeCodeTable->setHorizontalHeaderLabels({localizedText("ASSCODE"), localizedText("ASSDESCRIPTION")});
    transactionTypeCodeTable->horizontalHeader()->setStretchLastSection(true);
    transactionTypeCodeTable->setMaximumHeight(110);
    auto* third = new QVBoxLayout;
    third->addWidget(mColumns, 1);
    third->addLayout(roles);
    third->addWidget(transactionTypeCodeTable);
    mainTab->addWidget(page(third));

    // Page 3: name and preview.
    fileNameField = named(new QLineEdit(this), "fileNameField");
    plistPreviewTextField = named(new QPlainTextEdit(this), "plistPreviewTextField");
    plistPreviewTextField->setReadOnly(true);
    auto* nameForm = new QFormLayout;
    nameForm->addRow(localizedText("ASSNAME"), fileNameField);
    auto* fourth = new QVBoxLayout;
    fourth->addLayout(nameForm);
    fourth->addWidget(plistPreviewTextField, 1);
    mainTab->addWidget(page(fourth));

    mPrevious = named(new QPushButton(localizedText("ASSPREVIOUS"), this), "goPreviousButton");
    mNext = named(new QPushButton(localizedText("ASSNEXT"), this), "goNextButton");
    auto* cancel = named(new QPushButton(localizedText("CANCEL"), this), "doCancelButton");
    mNext->setDefault(true);
    connect(mPrevious, &QPushButton::clicked, this, &fileImportAssistantWindowController::goPrevious);
    connect(mNext, &QPushButton::clicked, this, &fileImportAssistantWindowController::goNext);
    // Cancel ends the sheet without saving, whatever page is showing.
    connect(cancel, &QPushButton::clicked, this, [this] { endSheet(kCancelled); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(mPrevious);
    buttons->addWidget(mNext);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mainTab, 1);
    layout->addLayout(buttons);
    resize(760, 560);
    // Comes last because showPage sets up mPrevious and mNext, which must exist by then.
    showPage(0);
}

fileImportAssistantWindowController::~fileImportAssistantWindowController() = default;

// Reads the folder's installed definitions afresh on each call and keeps them in mInstalled, whose
// reference is returned; goNext calls it after a save so that the list holds the new definition.
const std::vector<std::string>& fileImportAssistantWindowController::installedPluginArray()
{
    mInstalled = ImportDefinitionAssistant::installedDefinitions(mFolder);
    return mInstalled;
}

// The page number is set in mHandler and in the stack together, so goNext's switch and the visible
// page agree. Previous is off on the first page, and on the last page Next becomes the save
// button.
void fileImportAssistantWindowController::showPage(int number)
{
    mHandler.setCurrentPage(number);
    mainTab->setCurrentIndex(number);
    mPrevious->setEnabled(!mHandler.isFirstPage());
    mNext->setText(localizedText(number == ImportDefinitionAssistant::kPageCount - 1 ? "ASSSAVE" : "ASSNEXT"));
}

void fileImportAssistantWindowController::chooseExampleFile()
{
    // Opened with open(), so it does not block, and deleted when it closes.
    auto* dialog = new QFileDialog(this, localizedText("ASSCHOOSEFILE"), QDir::homePath(),
                                   QStringLiteral("*.csv *.tsv *.txt"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Choosing a file goes straight on through goNext, as pressing Next would; a file that does
    // not open leaves page 0 showing.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
        exampleFileField->setText(file);
        goNext();
    });
    dialog->open();
}

void fileImportAssistantWindowController::readSettings()
{
    // Must run before makeSeparatedContentOfFile, which splits the file's lines by these settings.
    AssistantSettings& settings = mHandler.settings;
    settings.useTab = useTabButton->isChecked();
    settings.separator = separatorCharacterField->text().toStdString();
    settings.deleteSurrounding = deleteSurroundingCharsButton->isChecked();
    settings.linesToSkip = std::uint32_t(numberOfLinesToSkipField->value());
    settings.minimumColumns = std::uint32_t(minNumberOfColumsField->value());
    settings.maximumColumns = std::uint32_t(maxNumberOfColumsField->value());
    settings.quote = surroundingCharacterField->text().toStdString();
}

void fileImportAssistantWindowController::createColumns()
{
    // One table row per separated record, and as many columns as mHandler reports, each headed by
    // its column code. clear() drops the earlier items and headers, so going back and forward does
    // not keep cells from an earlier split.
    const auto& records = mHandler.separatedContentOfFile();
    const int columns = int(mHandler.numberOfColumnsInColumnTable());
    mColumns->clear();
    mColumns->setCurrentColumn(-1);
    mColumns->setColumnCount(columns);
    mColumns->setRowCount(int(records.size()));
    QStringList headers;
    for (int c = 0; c < columns; ++c)
        headers << QString::fromStdString(ImportDefinitionAssistant::getColumnCode(std::uint32_t(c)));
    mColumns->setHorizontalHeaderLabels(headers);
    // A record shorter than the column count leaves its last cells empty.
    for (int r = 0; r < int(records.size()); ++r)
        for (int c = 0; c < int(records[std::size_t(r)].size()); ++c)
            mColumns->setItem(r, c, new QTableWidgetItem(QString::fromStdString(records[std::size_t(r)][std::size_t(c)])));
    fitColumnTable();
}

void fileImportAssistantWindowController::fitColumnTable()
{
    // Each column as wide as its texts, and room for the first rows of the
    // file (a few, not the whole file): the person sees what a column holds
    // before giving it a role.
    constexpr int kRowsShown = 6;
    mColumns->resizeColumnsToContents();
    mColumns->resizeRowsToContents();
    // The header, the frame and at most the first six rows: with a header of 24, a frame of 1 and
    // rows of 20, ten records ask for 24 + 2 + 6×20 = 146 pixels, and three records ask for 86.
    int height = mColumns->horizontalHeader()->sizeHint().height() + 2 * mColumns->frameWidth();
    for (int r = 0; r < std::min(mColumns->rowCount(), kRowsShown); ++r) height += mColumns->rowHeight(r);
    const int wanted = mColumns->horizontalHeader()->length() + mColumns->verticalHeader()->sizeHint().width() +
                       2 * mColumns->frameWidth();
    // A horizontal scroll bar's height is added only when the columns are wider than the viewport,
    // so that the bar does not hide the last row shown.
    if (wanted > mColumns->viewport()->width()) height += mColumns->horizontalScrollBar()->sizeHint().height();
    mColumns->setMinimumHeight(height);
    // The window grows to hold it, within the screen.
    const QSize needed = sizeHint().expandedTo(minimumSizeHint());
    // The window only grows. The current size expands to the hint, is then capped at the screen's
    // free area, and resize runs only when that changes the size.
    QSize size = this->size().expandedTo(needed);
    if (const QScreen* shown = screen()) size = size.boundedTo(shown->availableGeometry().size());
    if (size != this->size()) resize(size);
}

void fileImportAssistantWindowController::readRoles()
{
    // Relies on mRoleFields being indexed by role value, as the constructor fills it.
    for (std::size_t i = 0; i < kAssistantRoleCount; ++i)
        mHandler.roleTokens(AssistantRole(i)) = mRoleFields[i]->tokens();
    mHandler.incomeSign = incomeSignField->text().toStdString();
    mHandler.expenseSign = expenseSignField->text().toStdString();
    // Only the date format is trimmed; the sign texts are kept as typed, spaces included.
    mHandler.dateFormat = dateFormatField->text().trimmed().toStdString();
    // Rebuilt from the table each time. A cell never edited has no item, so its row is left out,
    // while a cell edited to empty text still counts.
    mHandler.transactionTypeCodes.clear();
    for (int r = 0; r < transactionTypeCodeTable->rowCount(); ++r) {
        const QTableWidgetItem* code = transactionTypeCodeTable->item(r, 0);
        const QTableWidgetItem* description = transactionTypeCodeTable->item(r, 1);
        if (code && description)
            mHandler.transactionTypeCodes.push_back({code->text().toStdString(), description->text().toStdString()});
    }
}

void fileImportAssistantWindowController::goNext()
{
    switch (mHandler.currentPage()) {
    case 0: {
        const QString file = exampleFileField->text().trimmed();
        // An empty name, or a file mHandler cannot open, keeps page 0 showing and raises nothing
        // from here.
        if (file.isEmpty() || !mHandler.openExampleFile(file.toStdString())) return;
        QString lines;
        // The raw lines, one per line, so the separator and the lines to skip can be chosen by
        // sight.
        for (const std::string& line : mHandler.contentOfFile()) lines += QString::fromStdString(line) + '\n';
        rawLines->setPlainText(lines);
        showPage(1);
        break;
    }
    case 1:
        readSettings();
        // Splits the file by the settings just read, then rebuilds the column table from that
        // split.
        mHandler.makeSeparatedContentOfFile();
        createColumns();
        showPage(2);
        break;
    case 2: {
        readRoles();
        // Kept in mDefinition, which page 3 saves, so a change made on page 2 counts only after
        // page 2's Next runs again.
        mDefinition = mHandler.makePLISTDictionary();
        plistPreviewTextField->setPlainText(QString::fromStdString(describeImportDefinition(mDefinition)));
        showPage(3);
        break;
    }
    case 3: {
        const std::string name = fileNameField->text().trimmed().toStdString();
        std::string error;
        // A nonzero result is an error number. It is raised and the assistant stays on page 3, so
        // another name can be typed.
        if (const long problem = mHandler.saveDefinition(mFolder, name, mDefinition, &error)) {
            CErrorManager::RaiseError(problem);
            // The name is the page's one field: the keys go back to it.
            fileNameField->setFocus(Qt::OtherFocusReason);
            fileNameField->selectAll();
            return;
        }
        // Reset to page 0 with an empty name before the sheet ends, so the assistant starts over
        // when shown again.
        fileNameField->clear();
        showPage(0);
        installedPluginArray();
        endSheet(kConfirmed);
        break;
    }
    default: break;
    }
}

void fileImportAssistantWindowController::goPrevious()
{
    // mHandler decides which page comes before; showPage then brings the stack and the buttons
    // into line.
    mHandler.goPrevious();
    showPage(mHandler.currentPage());
}

} // namespace ch
