/*
 * Builds the application preferences window: a toolbar of checkable page actions switches a stack
 * of form pages, and each control carries its preference key as its object name. A control's
 * change goes through store() to setApplicationPreference; a refused value makes load() put the
 * stored values back, except for an address field, which keeps its text. load() refills every
 * control from the defaults when the window is built and each time it is shown, with mLoading set
 * so that the signals this raises write nothing back. enableDependents() then enables each spin or
 * date box only while its flag is checked.
 */
#include "ui/ApplicationPreferencesWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QAbstractSpinBox>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "bridge/TextColours.h"
#include "document/app/ApplicationDefaults.h"
#include "document/app/ApplicationPreferences.h"
#include "document/app/TimerIntervals.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "platform/core/user_defaults.h"
#include "platform/gui/localized_text.h"
#include "ui/NamedIcons.h"

namespace ch {

namespace {

// load, store and enableDependents find a control by its object name, so that name is exactly the
// key; data and size are passed because a string_view need not end in a null.
QString name(std::string_view key)
{
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// The labels' order is the order in which the constructor adds the pages, since an action's tag
// doubles as the stack index.
constexpr std::string_view kPageLabels[] = {"GENERALBUTTON", "AUTOSAVEBUTTON", "COLORBUTTON",
                                            "GRAPHBUTTON",   "IMPORTBUTTON",   "UPDATEBUTTON"};

// The stored components are fractions from 0 to 1, narrowed to float for fromRgbF.
QColor toQColor(const Colour& colour)
{
    return QColor::fromRgbF(static_cast<float>(colour.red), static_cast<float>(colour.green),
                            static_cast<float>(colour.blue));
}

// Any key that is neither the green nor the red one gets the blue colour.
Colour storedColour(std::string_view key)
{
    if (key == kGreenTextColorKey) return getGreenColor();
    if (key == kRedTextColorKey) return getRedColor();
    return getBlueColor();
}

// Dates are kept as the integer year * 10000 + month * 100 + day, so division by 10000 gives the
// year, by 100 modulo 100 the month and modulo 100 the day. A number that is no real date gives an
// invalid QDate, which load checks for.
QDate toQDate(long long dateT)
{
    return QDate(static_cast<int>(dateT / 10000), static_cast<int>(dateT / 100 % 100), static_cast<int>(dateT % 100));
}

// The inverse of toQDate, in long long so that the year times 10000 cannot overflow an int.
long long toDateT(const QDate& date)
{
    return date.year() * 10000LL + date.month() * 100 + date.day();
}

// Only the window's own controls: an open colour panel is a child too.
template <class Control>
QList<Control*> controls(const QWidget& window)
{
    QList<Control*> found;
    // findChildren searches recursively, so it finds controls on every page; children whose names
    // are no preference field, such as the colour dialog's own boxes, are left out.
    for (Control* control : window.findChildren<Control*>())
        if (applicationPreferenceField(control->objectName().toStdString())) found.push_back(control);
    return found;
}

// The new layout is handed back through the reference; the page owns it, and the stack takes the
// page once it is added.
QWidget* formPage(QFormLayout*& form)
{
    auto* page = new QWidget;
    form = new QFormLayout(page);
    // Fields keep their size hint instead of stretching with the window.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    form->setContentsMargins(20, 16, 20, 16);
    return page;
}

} // namespace

ApplicationPreferencesWindow::ApplicationPreferencesWindow(UserDefaults& defaults, QWidget* parent)
    : QWidget(parent, Qt::Window), mDefaults(defaults), mToolbar(new QToolBar(this)), mTabs(new QStackedWidget(this))
{
    setObjectName("preferenceWindow");
    setWindowTitle(localizedText("PREFERENCESWINDOWTITLE"));
    mToolbar->setObjectName("GlobalPreferenceToolbarTest");
    mToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    mToolbar->setMovable(false);
    mToolbar->setIconSize(QSize(32, 32));
    mTabs->setObjectName("preferenceTab");

    auto* group = new QActionGroup(this);
    // One checkable action per page, its tag being its position; the action group lets only one
    // stay checked.
    for (int tag = 0; tag < static_cast<int>(std::size(kPages)); ++tag) {
        QAction* item = mToolbar->addAction(makeNamedIcon(kPages[tag]), localizedText(kPageLabels[tag]));
        item->setObjectName(name(kPages[tag]));
        item->setProperty("tag", tag);
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, tag] { showPreferencePage(tag); });
        // The pages are chosen with the mouse; the keys stay with the controls.
        if (QWidget* button = mToolbar->widgetForAction(item)) button->setFocusPolicy(Qt::NoFocus);
    }
    // This order must match kPageLabels, because showPreferencePage uses the tag as the stack
    // index.
    mTabs->addWidget(makeGeneralPage());
    mTabs->addWidget(makeAutosavePage());
    mTabs->addWidget(makeColoursPage());
    mTabs->addWidget(makeGraphsPage());
    mTabs->addWidget(makeImportingPage());
    mTabs->addWidget(makeOnLinePage());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mToolbar);
    layout->addWidget(mTabs);
    // Closed with the keys of any small window: the desktop's Close, Ctrl+W
    // and Escape, each once (a key bound twice would do nothing).
    QList<QKeySequence> closers = QKeySequence::keyBindings(QKeySequence::Close);
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)})
        if (!closers.contains(keys)) closers.push_back(keys);
    for (const QKeySequence& keys : closers)
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    // Only the width lasts: showPreferencePage sets the height to the first page's.
    resize(560, 300);
    // Fills the controls before the first page is sized, so the size takes in the loaded texts.
    load();
    showPreferencePage(0);
}

int ApplicationPreferencesWindow::currentPage() const
{
    return mTabs->currentIndex();
}

void ApplicationPreferencesWindow::showPreferencePage(int tag)
{
    // A tag outside the stack is ignored.
    if (tag < 0 || tag >= mTabs->count()) return;
    mTabs->setCurrentIndex(tag);
    // Checks the page's action when the page is chosen in code rather than by a click; the group
    // unchecks the others.
    for (QAction* item : mToolbar->actions())
        if (item->property("tag").toInt() == tag) item->setChecked(true);
    resizeWindowToTab();
}

void ApplicationPreferencesWindow::resizeWindowToTab()
{
    // The pages not shown ask for no room, so that the window fits the one shown.
    for (int index = 0; index < mTabs->count(); ++index)
        mTabs->widget(index)->setSizePolicy(QSizePolicy::Preferred, index == mTabs->currentIndex()
                                                                        ? QSizePolicy::Preferred
                                                                        : QSizePolicy::Ignored);
    // Hidden pages do not tell the pages' stack that they changed.
    mTabs->layout()->invalidate();
    // Tells the window's layout that the stack's size hint has changed.
    mTabs->updateGeometry();
    // The layout adds the toolbar and the margins to what the page asks for.
    layout()->invalidate();
    // Recomputes at once so that sizeHint below already reflects the page now shown.
    layout()->activate();
    // Only the height changes: the top edge stays where it is.
    resize(width(), sizeHint().height());
}

void ApplicationPreferencesWindow::showEvent(QShowEvent* event)
{
    // Reloading on every show brings in defaults changed elsewhere while the window was hidden.
    load();
    QWidget::showEvent(event);
}

void ApplicationPreferencesWindow::closeEvent(QCloseEvent* event)
{
    // An address typed but not yet confirmed with Return is kept.
    if (QWidget* focus = focusWidget(); qobject_cast<QLineEdit*>(focus)) focus->clearFocus();
    // Clearing the focus first makes the line edit emit editingFinished, which stores its text
    // before closed() goes out.
    QWidget::closeEvent(event);
    emit closed();
}

// --- controls

QCheckBox* ApplicationPreferencesWindow::flag(std::string_view key, std::string_view titleKey)
{
    auto* box = new QCheckBox(localizedText(titleKey));
    box->setObjectName(name(key));
    // Each toggle stores the flag and enables or disables that flag's dependents.
    connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
        store(key, Value(on));
        enableDependents();
    });
    return box;
}

QSpinBox* ApplicationPreferencesWindow::number(std::string_view key, int minimum, int maximum,
                                               std::string_view suffixKey)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(name(key));
    // load clamps stored values into this range before showing them.
    spin->setRange(minimum, maximum);
    if (!suffixKey.empty()) spin->setSuffix(localizedText(suffixKey));
    // A number typed digit by digit counts once it is complete, so that
    // "15" does not first restart a timer at 1 minute.
    spin->setKeyboardTracking(false);
    // With keyboard tracking off, valueChanged fires once for a typed number rather than once per
    // digit.
    connect(spin, &QSpinBox::valueChanged, this, [this, key](int value) { store(key, Value(value)); });
    return spin;
}

QDateEdit* ApplicationPreferencesWindow::date(std::string_view key)
{
    auto* edit = new QDateEdit;
    edit->setObjectName(name(key));
    edit->setCalendarPopup(true);
    // The display format comes from Qt's default locale's short date format.
    edit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    // The day is stored as the integer yyyymmdd, made by toDateT.
    connect(edit, &QDateEdit::dateChanged, this, [this, key](const QDate& day) { store(key, Value(toDateT(day))); });
    return edit;
}

QLineEdit* ApplicationPreferencesWindow::address(std::string_view key)
{
    auto* field = new QLineEdit;
    field->setObjectName(name(key));
    field->setPlaceholderText(localizedText("PREFADDRESSPLACEHOLDER"));
    field->setClearButtonEnabled(true);
    field->setMinimumWidth(320);
    // editingFinished comes with Return or when the field loses the focus.
    connect(field, &QLineEdit::editingFinished, this, [this, key, field] {
        // A refused text stays in the field, because store() reloads nothing for line edits.
        const bool accepted = store(key, Value(field->text().toStdString()));
        // Accepted, the field shows the address as it is kept.
        if (accepted) field->setText(QString::fromStdString(mDefaults.stringForKey(key)));
        // Nothing changes when the note is already in the state the result calls for; otherwise it
        // is shown or hidden and the window refitted, since its wrapped text changes the page's
        // height.
        if (mAddressRefused->isHidden() == accepted) return;
        mAddressRefused->setVisible(!accepted);
        resizeWindowToTab();
    });
    return field;
}

bool ApplicationPreferencesWindow::store(std::string_view key, const Value& value)
{
    // Setting the controls during load raises their signals; answering true here stores nothing
    // and keeps a loaded address from counting as refused.
    if (mLoading) return true;
    if (setApplicationPreference(mDefaults, key, value)) return true;
    // Refused: the control shows what is stored (an address keeps its text
    // for mending).
    const QList<QLineEdit*> fields = controls<QLineEdit>(*this);
    // A refused key with no line edit makes load() reset every control to the stored values.
    if (std::none_of(fields.begin(), fields.end(), [&](QLineEdit* field) { return field->objectName() == name(key); }))
        load();
    return false;
}

void ApplicationPreferencesWindow::enableDependents()
{
    // Controls are found by their key names; a pair with either control absent is skipped.
    auto enable = [this](std::string_view flagKey, std::string_view dependentKey) {
        auto* box = findChild<QCheckBox*>(name(flagKey));
        auto* dependent = findChild<QAbstractSpinBox*>(name(dependentKey));
        if (box && dependent) dependent->setEnabled(box->isChecked());
    };
    enable(kAutoSaveKey, kAutoSaveIntervalKey);
    enable(kOnLineSharepriceCheckKey, kStockRefreshRateKey);
    enable(kGraphStartDateAutomaticKey, kGraphDateFromKey);
    enable(kGraphEndDateAutomaticKey, kGraphDateToKey);
}

void ApplicationPreferencesWindow::load()
{
    // Makes store() ignore the signals that the following setters raise.
    mLoading = true;
    for (QCheckBox* box : controls<QCheckBox>(*this))
        box->setChecked(mDefaults.boolForKey(box->objectName().toStdString()));
    for (QSpinBox* spin : controls<QSpinBox>(*this)) {
        const std::string key = spin->objectName().toStdString();
        std::int64_t value = mDefaults.integerForKey(key);
        // Without a number of their own the intervals run at their fallbacks.
        if (key == kStockRefreshRateKey) value = stockRefreshInterval(mDefaults).count() / 60;
        if (key == kAutoSaveIntervalKey) value = autosaveInterval(mDefaults).count() / 60;
        // Clamping before the cast keeps a stored number outside the box's range from overflowing
        // int; it shows at the nearer bound.
        spin->setValue(static_cast<int>(std::clamp<std::int64_t>(value, spin->minimum(), spin->maximum())));
    }
    for (QDateEdit* edit : controls<QDateEdit>(*this)) {
        const std::string key = edit->objectName().toStdString();
        const QDate stored = toQDate(mDefaults.integerForKey(key));
        // A missing key or a number that is no date shows today, without storing it.
        edit->setDate(mDefaults.contains(key) && stored.isValid() ? stored : QDate::currentDate());
    }
    for (QComboBox* choice : controls<QComboBox>(*this)) {
        const std::int64_t value = mDefaults.integerForKey(choice->objectName().toStdString());
        // Items carry their numbers as data, so the stored number is matched by data, not by
        // position.
        int index = choice->findData(QVariant::fromValue<qlonglong>(value));
        if (index < 0) {
            // A number set elsewhere stays as it is and shows as such.
            choice->addItem(QString::fromStdString(formatMessage(localized("PREFENCODINGOTHER"),
                                                                 {std::to_string(value)})),
                            QVariant::fromValue<qlonglong>(value));
            // The item just added is the last one.
            index = choice->count() - 1;
        }
        choice->setCurrentIndex(index);
    }
    for (QLineEdit* field : controls<QLineEdit>(*this))
        field->setText(QString::fromStdString(mDefaults.stringForKey(field->objectName().toStdString())));
    // The colour samples are labels named after their key plus "Sample"; they are no preference
    // fields, so they are painted here.
    for (const std::string_view key : {kGreenTextColorKey, kRedTextColorKey, kBlueTextColorKey})
        if (auto* sample = findChild<QLabel*>(name(key) + "Sample")) {
            QPalette palette = sample->palette();
            palette.setColor(QPalette::WindowText, toQColor(storedColour(key)));
            sample->setPalette(palette);
        }
    // The refused note hides again, as the fields now show the stored addresses.
    if (mAddressRefused) mAddressRefused->hide();
    // Runs after the check boxes are set, so it sees their loaded states.
    enableDependents();
    mLoading = false;
}

// --- pages

QWidget* ApplicationPreferencesWindow::makeGeneralPage()
{
    QFormLayout* form = nullptr;
    QWidget* page = formPage(form);
    form->addRow(localizedText("PREFDECIMALSLABEL"), number(kNumberOfDecimalsKey, 0, 4));
    form->addRow(localizedText("PREFTABLETEXTSIZELABEL"), number(kTableTextSizeKey, 8, 24));
    form->addRow(flag(kShowStartupChoiceKey, "PREFSTARTUPCHOICE"));
    form->addRow(flag(kShowLastDocumentAtStartupKey, "PREFLASTDOCUMENT"));
    form->addRow(flag(kShowNewDocumentAssistantKey, "PREFNEWDOCUMENTASSISTANT"));
    form->addRow(flag(kShowFoldersInSequentialObjectListKey, "PREFFOLDERSINLISTS"));
    return page;
}

QWidget* ApplicationPreferencesWindow::makeAutosavePage()
{
    QFormLayout* form = nullptr;
    QWidget* page = formPage(form);
    form->addRow(flag(kAutoSaveKey, "PREFAUTOSAVE"));
    // The spin box's range is the field's own minimum and maximum.
    const auto* interval = applicationPreferenceField(kAutoSaveIntervalKey);
    form->addRow(localizedText("PREFAUTOSAVEINTERVALLABEL"),
                 number(kAutoSaveIntervalKey, static_cast<int>(interval->minimum), static_cast<int>(interval->maximum),
                        "PREFMINUTES"));
    form->addRow(flag(kKeepLogFileKey, "PREFKEEPLOGFILE"));
    return page;
}

QWidget* ApplicationPreferencesWindow::makeColoursPage()
{
    QFormLayout* form = nullptr;
    QWidget* page = formPage(form);
    const std::pair<std::string_view, std::string_view> rows[] = {
        {kGreenTextColorKey, "PREFGREENLABEL"}, {kRedTextColorKey, "PREFREDLABEL"}, {kBlueTextColorKey, "PREFBLUELABEL"}};
    for (const auto& [key, label] : rows) {
        auto* row = new QHBoxLayout;
        auto* sample = new QLabel(localizedText("PREFCOLOURSAMPLE"));
        // load finds the sample by this name to paint it.
        sample->setObjectName(name(key) + "Sample");
        QFont bold = sample->font();
        bold.setBold(true);
        sample->setFont(bold);
        sample->setMinimumWidth(90);
        auto* choose = new QPushButton(localizedText("PREFCHOOSECOLOUR"));
        choose->setObjectName(name(key));
        connect(choose, &QPushButton::clicked, this, [this, key] { chooseColour(key); });
        row->addWidget(sample);
        row->addWidget(choose);
        row->addStretch();
        form->addRow(localizedText(label), row);
    }
    auto* restore = new QPushButton(localizedText("PREFRESTORECOLOURS"));
    restore->setObjectName("restoreColours");
    connect(restore, &QPushButton::clicked, this, [this] {
        // The reload repaints the samples in the restored colours.
        restoreDefaultTextColours(mDefaults);
        load();
    });
    form->addRow(QString(), restore);
    return page;
}

void ApplicationPreferencesWindow::chooseColour(std::string_view key)
{
    auto* dialog = new QColorDialog(toQColor(storedColour(key)), this);
    dialog->setObjectName("colourPanel");
    // Qt's own dialog is a child widget of this window, which is why controls() filters by
    // preference field.
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QColorDialog::colorSelected, this, [this, key](const QColor& chosen) {
        // Stored as red, green and blue fractions followed by an alpha of 1.
        store(key, Value(Array{Value(chosen.redF()), Value(chosen.greenF()), Value(chosen.blueF()), Value(1.0)}));
        // The samples show what is stored, so a refused colour leaves the old one.
        load();
    });
    dialog->open();
}

QWidget* ApplicationPreferencesWindow::makeGraphsPage()
{
    QFormLayout* form = nullptr;
    QWidget* page = formPage(form);
    auto dateRow = [&](std::string_view flagKey, std::string_view dateKey, std::string_view label) {
        QCheckBox* box = flag(flagKey, label);
        QDateEdit* edit = date(dateKey);
        // Turned on, the fixed date is the one shown, stored or not yet.
        connect(box, &QCheckBox::toggled, this, [this, edit, dateKey](bool on) {
            // This handler is connected after the one flag() makes, so the flag is stored first,
            // then the date.
            if (on) store(dateKey, Value(toDateT(edit->date())));
        });
        // The check box takes the label's place, the date edit the field's.
        form->addRow(box, edit);
    };
    dateRow(kGraphStartDateAutomaticKey, kGraphDateFromKey, "PREFGRAPHFROM");
    dateRow(kGraphEndDateAutomaticKey, kGraphDateToKey, "PREFGRAPHTO");
    return page;
}

QWidget* ApplicationPreferencesWindow::makeImportingPage()
{
    QFormLayout* form = nullptr;
    QWidget* page = formPage(form);
    auto choice = [this](std::string_view key) {
        auto* box = new QComboBox;
        box->setObjectName(name(key));
        // activated fires only on the user's choice, not on load's setCurrentIndex.
        connect(box, &QComboBox::activated, this, [this, box, key](int index) {
            store(key, Value(static_cast<long long>(box->itemData(index).toLongLong())));
        });
        return box;
    };
    QComboBox* qif = choice(kQifDateFormatKey);
    // Stored numbers: 0 for month first, 1 for the short date pattern.
    qif->addItem(localizedText("PREFQIFMONTHFIRST"), QVariant::fromValue<qlonglong>(0));
    qif->addItem(localizedText("PREFQIFSHORTDATE"), QVariant::fromValue<qlonglong>(1));
    form->addRow(localizedText("PREFQIFDATELABEL"), qif);
    QComboBox* encodings = choice(kDestinationEncodingKey);
    // Each item holds its encoding as a long long.
    for (const TextEncoding offered : destinationEncodingChoices())
        encodings->addItem(QString::fromStdString(destinationEncodingName(offered)),
                           QVariant::fromValue<qlonglong>(offered));
    form->addRow(localizedText("PREFENCODINGLABEL"), encodings);
    return page;
}

QWidget* ApplicationPreferencesWindow::makeOnLinePage()
{
    QFormLayout* form = nullptr;
    QWidget* page = formPage(form);
    form->addRow(flag(kOnLineUpdateCheckKey, "PREFUPDATECHECK"));
    form->addRow(flag(kOnLineSharepriceCheckKey, "PREFSHAREPRICECHECK"));
    const auto* refresh = applicationPreferenceField(kStockRefreshRateKey);
    form->addRow(localizedText("PREFREFRESHLABEL"), number(kStockRefreshRateKey, static_cast<int>(refresh->minimum),
                                                  static_cast<int>(refresh->maximum), "PREFMINUTES"));
    form->addRow(localizedText("PREFQUOTEADDRESSLABEL"), address(kQuoteServiceAddressKey));
    form->addRow(localizedText("PREFCONVERTERADDRESSLABEL"), address(kCurrencyConverterAddressKey));
    // Created after the address fields; their handlers only reach it once editing finishes, after
    // construction.
    mAddressRefused = new QLabel(localizedText("PREFADDRESSREFUSED"));
    mAddressRefused->setObjectName("addressRefused");
    mAddressRefused->setWordWrap(true);
    QPalette palette = mAddressRefused->palette();
    // The note is drawn in the red text colour stored in the defaults.
    palette.setColor(QPalette::WindowText, toQColor(getRedColor()));
    mAddressRefused->setPalette(palette);
    mAddressRefused->hide();
    form->addRow(QString(), mAddressRefused);
    return page;
}

} // namespace ch
