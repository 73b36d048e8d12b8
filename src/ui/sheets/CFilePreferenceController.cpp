/*
 * Builds the document settings window and keeps each control bound to one field of the settings
 * item. The constructor makes one toolbar action and one form page per entry of settingsPages(),
 * places every settingsPopups() row on its page's form, and adds the year-start and password rows
 * by hand. initialize() fills the controls with mLoading set. Each later user edit runs a handler
 * that skips while loading: pop-ups and the year start go to the books through the command
 * executor, and passwords are written straight into the item.
 */
#include "ui/sheets/CFilePreferenceController.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QSignalBlocker>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "bridge/CNSStringDateTBridge.h"
#include "bridge/CPrfRItem.h"
#include "document/FilePassword.h"
#include "document/arguments/BooksLinkArguments.h"
#include "model/CCurrency.h"
#include "model/CDocAccounting.h"
#include "model/HomeCurrencyTrip.h"
#include "model/foundation/CErrorManager.h"
#include "platform/gui/localized_text.h"
#include "ui/NamedIcons.h"
#include "ui/controls/CPopupList.h"
#include "ui/sheets/CommandSink.h"
#include "ui/sheets/FilePreferenceLogic.h"
#include "ui/sheets/SheetDocument.h"
#include "ui/sheets/SheetForm.h"

namespace ch {

CFilePreferenceController::CFilePreferenceController(QWidget* parent) : CPopupWindowAncestor(parent)
{
    setObjectName(QStringLiteral("FilePreferences"));
    setWindowTitle(localizedText("SETTINGBUTTON"));
    thisToolbar = new QToolBar(this);
    thisToolbar->setObjectName(QStringLiteral("setupToolbar"));
    thisToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    thisToolbar->setMovable(false);
    tabView = new QStackedWidget(this);
    tabView->setObjectName(QStringLiteral("tabView"));
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    // Page identifier to that page's form; the pop-up rows and the hand-built general and password
    // rows are placed through it.
    std::map<std::string_view, QFormLayout*> forms;
    for (const SettingsPage& page : settingsPages()) {
        QAction* item = thisToolbar->addAction(makeNamedIcon(page.image), localizedText(page.labelKey));
        item->setObjectName(QString::fromLatin1(page.identifier.data(), qsizetype(page.identifier.size())));
        item->setCheckable(true);
        group->addAction(item);
        const std::string identifier(page.identifier);
        connect(item, &QAction::triggered, this, [this, identifier] { showPage(identifier); });
        auto* widget = new QWidget(tabView);
        // The page widget carries the identifier as its object name, which shownPage() reads back.
        widget->setObjectName(item->objectName());
        auto* form = makeSheetForm();
        widget->setLayout(form);
        tabView->addWidget(widget);
        mPages[identifier] = widget;
        mItems[identifier] = item;
        forms[page.identifier] = form;
    }
    for (const SettingsPopup& popup : settingsPopups()) {
        auto* box = addSheetRow(forms[popup.page], popup.labelKey, new CPopupList(this), popup.outlet);
        box->setMinimumWidth(220);
        watchPopup(box);
        swallowReturnIn(box);
        const SettingsPopup* entry = &popup;
        // A choice can arrive both as an index change and as finished editing; popupChosen() drops
        // the second because the id then equals the stored one.
        connect(box, &QComboBox::currentIndexChanged, this, [this, entry] { popupChosen(*entry); });
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, entry] { popupChosen(*entry); });
        // Only the portfolio pop-up falls back to the held entry when typed text matches nothing.
        if (std::string_view(popup.outlet) == "mPrefPortAcctPortfolio")
            connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, entry] { showHeldChoice(*entry); });
    }
    QFormLayout* general = forms[settings_page::kGeneral];
    mYearStartPopup = addSheetRow(general, "PREFYEARSTART", new QComboBox(this), "mPrefYearStartPopup");
    // Item data is the month number 1–12 at index month−1; showYearStart() relies on that offset.
    for (int month = 1; month <= 12; ++month)
        mYearStartPopup->addItem(localizedText(("MONTHNAME" + std::to_string(month)).c_str()), month);
    mCurrentPeriodLabel = addSheetRow(general, "PREFCURRENTPERIOD", makeValueLabel(this), "mCurrentPeriodLabel");
    // activated fires only on user action, so setCurrentIndex() in showYearStart() never re-enters
    // yearStartChosen().
    connect(mYearStartPopup, &QComboBox::activated, this, &CFilePreferenceController::yearStartChosen);
    QFormLayout* password = forms[settings_page::kPassword];
    mPassword = addSheetRow(password, "PREFPASSWORD", new QLineEdit(this), "mPassword");
    mOtherPasword = addSheetRow(password, "PREFPASSWORDAGAIN", new QLineEdit(this), "mOtherPasword");
    for (QLineEdit* field : {mPassword, mOtherPasword})
        field->setEchoMode(QLineEdit::Password);
    auto* notEncryption = new QLabel(localizedText("PASSWORDNOTENCRYPTION"), this);
    notEncryption->setObjectName("passwordNotEncryptionLabel");
    notEncryption->setWordWrap(true);
    password->addRow(notEncryption);
    connect(mPassword, &QLineEdit::editingFinished, this, &CFilePreferenceController::passwordEdited);
    connect(mOtherPasword, &QLineEdit::editingFinished, this, &CFilePreferenceController::confirmationEdited);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 14);
    layout->addWidget(thisToolbar);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 16, 20, 0);
    body->addWidget(tabView);
    layout->addLayout(body);
    layout->addSpacing(16);
    auto* buttons = makeButtonRow(0);
    buttons->setContentsMargins(20, 0, 20, 0);
    layout->addLayout(buttons);
    // Every change is sent as it is made, so there is nothing to cancel and only OK stays.
    CancelButton->hide();
    // The window takes its layout's size hint, which showPage() changes by switching size
    // policies.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Disconnects every descendant, not only the direct children, from this object before Qt destroys
// them.
CFilePreferenceController::~CFilePreferenceController()
{
    // The pop-ups go after this object; what they announce while going is no choice.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

CFilePreferenceController* CFilePreferenceController::showFor(QWidget* window, SheetDocument& document,
                                                              std::shared_ptr<CPrfRItem> settings)
{
    auto* sheet = new CFilePreferenceController(window);
    // The window deletes itself when closed; the returned pointer is not valid after that.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->openSheet(window, {{std::string(sheet_key::kDocument), &document},
                              {std::string(settings_key::kFilePreferences),
                               std::static_pointer_cast<CNonVisualDataItem>(std::move(settings))}});
    return sheet;
}

void CFilePreferenceController::initialize(const SheetParameters& parameters)
{
    CPopupWindowAncestor::initialize(parameters);
    mDocument = parameters.document();
    mSettings = parameters.itemAs<CPrfRItem>(settings_key::kFilePreferences);
    CDocAccounting* books = mDocument ? mDocument->books() : nullptr;
    // While set, the handlers ignore the signals fired by setArray, setId and setText below, so
    // loading writes nothing back.
    mLoading = true;
    for (const SettingsPopup& popup : settingsPopups()) {
        auto* box = findChild<CPopupList*>(QString::fromLatin1(popup.outlet));
        const SettingsPopup* entry = &popup;
        // The filter keeps the books pointer captured here, so each entry decides against the
        // books the window was opened on.
        box->dataSource().setOffered([entry, books](const CNonVisual& object) { return entry->offers(books, object); });
        box->setArray(popup.list(books));
        // Cleared first so that a stored id the list cannot show leaves the box blank instead of
        // keeping an earlier value.
        box->clearValue();
        if (mSettings)
            box->setId(popup.read(*mSettings));
    }
    showYearStart();
    // An absent password, or no settings item, shows as an empty field.
    const std::string stored = mSettings ? mSettings->mPassword().value_or("") : std::string();
    mPassword->setText(QString::fromStdString(stored));
    mOtherPasword->setText(QString::fromStdString(mSettings ? mSettings->mOtherPasword().value_or("") : ""));
    mLoading = false;
    mItems[std::string(settings_page::kGeneral)]->setChecked(true);
    showPage(settings_page::kGeneral);
}

std::string CFilePreferenceController::shownPage() const
{
    // Empty string when the stack has no current page.
    return tabView->currentWidget() ? tabView->currentWidget()->objectName().toStdString() : std::string();
}

void CFilePreferenceController::showPage(std::string_view identifier)
{
    // An unknown identifier is ignored and the shown page stays.
    const auto page = mPages.find(identifier);
    if (page == mPages.end())
        return;
    const QRect before = geometry();
    // Only the page shown counts for the window's size.
    for (const auto& [name, widget] : mPages)
        widget->setSizePolicy(widget == page->second ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                              widget == page->second ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    tabView->setCurrentWidget(page->second);
    mItems[std::string(identifier)]->setChecked(true);
    tabView->adjustSize();
    adjustSize();
    // The window grows or shrinks downwards: its top edge stays.
    if (isVisible())
        setGeometry(before.left(), before.top(), width(), height());
}

void CFilePreferenceController::popupChosen(const SettingsPopup& popup)
{
    // Nothing is sent while loading or without a settings item.
    if (mLoading || !mSettings)
        return;
    auto* box = findChild<CPopupList*>(QString::fromLatin1(popup.outlet));
    const std::optional<long> id = box->objectValue();
    // An empty box or text that names no entry gives no id; a choice equal to the stored one sends
    // nothing.
    if (!id || *id == popup.read(*mSettings))
        return;
    if (std::string_view(popup.setting) == "HomeCurrency" && !homeCurrencyTripTold(*id)) {
        // Cancel: the pop-up shows the home currency the books keep.
        const QSignalBlocker quiet(box);
        if (!box->setId(popup.read(*mSettings)))
            box->clearValue();
        return;
    }
    sendSetting(popup.setting, *id);
}

bool CFilePreferenceController::homeCurrencyTripTold(long newHome)
{
    CDocAccounting* books = mDocument ? mDocument->books() : nullptr;
    // Without books there is nothing to move, so the change goes ahead without asking.
    if (!books)
        return true;
    const std::vector<MovedMonth> moved = mDocument->monthsMovedByHomeCurrencyTrip(static_cast<ObjectIdT>(newHome));
    // The question is asked only when some month would move.
    if (moved.empty())
        return true;
    const CCurrency* chosen = books->GetCurrencyForId(static_cast<ObjectIdT>(newHome));
    // The symbol is empty when the id names no currency in the books.
    std::string symbol = chosen ? chosen->Get_StringrefName() : std::string();
    return CErrorManager::AskQuestionWithTexts(kHomeCurrencyTripMovesQuestion, ButtonKey("CANCEL"),
                                               ButtonKey("CHANGEHOMEANYWAY"), symbol, movedMonthsText(moved));
}

void CFilePreferenceController::showHeldChoice(const SettingsPopup& popup)
{
    if (mLoading || !mSettings)
        return;
    auto* box = findChild<CPopupList*>(QString::fromLatin1(popup.outlet));
    // Text that resolves to an entry is left alone; only an unmatched text is replaced.
    if (box->objectValue())
        return;
    const QSignalBlocker quiet(box);
    if (!box->setId(popup.read(*mSettings)))
        box->clearValue();
}

void CFilePreferenceController::sendSetting(const char* setting, long value)
{
    // Without a document the value is dropped.
    if (!mDocument)
        return;
    // Through the executor, so that a crash does not lose the change.
    arguments::BookSettingArguments values;
    values.name = setting;
    values.value = value;
    mDocument->commands().executeCommand(kBookSettingCommand, nullptr, &values);
}

void CFilePreferenceController::yearStartChosen()
{
    if (mLoading || !mSettings)
        return;
    // For example, picking April gives item data 4, which is sent when the item holds another
    // month.
    const long month = mYearStartPopup->currentData().toInt();
    if (month != mSettings->mCurrentYearStart()) {
        // The item recomputes the current and previous periods; it refuses
        // a month it cannot take (166).
        sendSetting("CurrentYearStart", month);
    }
    // Redisplays what the item now holds, so a refused month snaps back and the period label
    // follows an accepted one.
    showYearStart();
}

void CFilePreferenceController::showYearStart()
{
    const long month = mSettings ? mSettings->mCurrentYearStart() : 1;
    // A stored month outside 1–12 leaves no entry selected; without settings, January is shown and
    // the label is empty.
    mYearStartPopup->setCurrentIndex(month >= 1 && month <= 12 ? static_cast<int>(month) - 1 : -1);
    auto date = [](long value) {
        return QString::fromStdString(CNSStringDateTBridge::dateTToNSString(static_cast<DateT>(value)));
    };
    mCurrentPeriodLabel->setText(mSettings ? QStringLiteral("%1 \u2013 %2")
                                                 .arg(date(mSettings->mCurrentPeriodStart()),
                                                      date(mSettings->mCurrentPeriodEnd()))
                                           : QString());
}

void CFilePreferenceController::passwordEdited()
{
    // An unchanged password does nothing, so leaving the field without typing never marks the
    // document changed.
    if (mLoading || !mSettings || mSettings->mPassword().value_or("") == mPassword->text().toStdString())
        return;
    // Stored cut or converted, the password would open with texts never typed.
    if (!checkFilePasswordCanBeStored(mPassword->text().toStdString())) {
        // An unstorable password is replaced in the field by the stored one and is not kept.
        mPassword->setText(QString::fromStdString(mSettings->mPassword().value_or("")));
        return;
    }
    // Written into the item directly, not through sendSetting(), so only the change count marks
    // it.
    mSettings->setMPassword(mPassword->text().toStdString());
    if (mDocument)
        mDocument->updateChangeCount();
}

void CFilePreferenceController::confirmationEdited()
{
    // An empty confirmation is never stored; clearing the field keeps the earlier one in the item.
    if (mLoading || !mSettings || mOtherPasword->text().isEmpty())
        return;
    mSettings->setMOtherPasword(mOtherPasword->text().toStdString());
    if (mDocument)
        mDocument->updateChangeCount();
}

} // namespace ch
