/*
 * Runs the relay site in an embedded view and steps through its pages. The window is built once at
 * a fixed size, and Form_Load loads the configured start page. Each finished load maps the page's
 * address to a Relay_Page and, Settle_Ms later, runs that page's step. Steps fill or submit the
 * site's forms through scripts wrapped in try/catch, and a failing script only writes a "failed: "
 * text to the log. Every step ends by emitting Page_Done with the page's number, pages without a
 * step included. Search records the slip asked for in inquiry_dno_, and Details later writes the
 * numbers it reads into the screens of that slip.
 */
#include "app/relay/browser/i_browser.h"

#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/core/messages/dialogs.h"
#include "app/core/program/program_folder.h"
#include "app/core/records/relay_records.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/main_frame.h"
#include "app/core/values/value_routines.h"
#include "app/relay/browser/relay_web_page.h"
#include "app/relay/browser/web_engine_start.h"
#include "app/relay/cdno_update.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/message_box.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// The window's size in twips, converted to pixels by the pf helpers.
constexpr int Width_Twips = 15270;
constexpr int Height_Twips = 10560;
// The site's pages settle for a moment after loading before they are filled.
constexpr int Settle_Ms = 500;

// A text as a script's string literal.
QString js(const std::string& text) {
    // A one-element JSON array, compacted: the text a"b becomes ["a\"b"], and mid(1, size - 2)
    // strips the brackets, leaving "a\"b", a quoted and escaped script literal.
    const QByteArray array = QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// A word-wrapping label placed in twips and owned by `parent`, so the caller need not keep it.
QLabel* text_label(QWidget* parent, const char* text, int left, int top, int width, int height) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setWordWrap(true);
    pf::set_geometry_twips(label, left, top, width, height);
    return label;
}

}  // namespace

i_Browser::i_Browser()
    : Screen("i_Browser", nullptr,
             Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral(" オルバ ブラウザ"));
    pf::resize_twips(this, Width_Twips, Height_Twips);
    // Locks the size that resize_twips just set, so the user cannot resize the window.
    setFixedSize(size());
    setAutoFillBackground(true);
    pf::set_background(this, 0xC0C0C0);
    setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));
    build();
}

void i_Browser::build() {
    WebFrame1 = new QFrame(this);
    pf::name_control(WebFrame1, "WebFrame1");
    WebFrame1->setAutoFillBackground(true);
    pf::set_background(WebFrame1, 0xE0E0E0);
    pf::set_geometry_twips(WebFrame1, 30, 30, 15195, 10035);
    WebBrowser1 = new QWebEngineView(WebFrame1);
    pf::name_control(WebBrowser1, "WebBrowser1");
    // The page type that turns new windows into iSubBrowser pop-ups and checks the site's
    // certificate. The view is its parent.
    WebBrowser1->setPage(new Relay_Web_Page(WebBrowser1));
    // Stays hidden until Form_Load has sized it and started loading the start page.
    WebBrowser1->hide();
    // Every step starts from here: each finished load goes through Document_Complete.
    connect(WebBrowser1->page(), &QWebEnginePage::loadFinished, this, &i_Browser::Document_Complete);
    connect(WebBrowser1->page(), &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exit_code) {
                // A normal termination is ignored, and only a crash, kill or failed start reaches
                // Render_Ended.
                if (status != QWebEnginePage::NormalTerminationStatus) Render_Ended(status, exit_code);
            });

    // Shown from the start and hidden only by the Login step, so another start page keeps the
    // waiting text.
    WaitF = new QLabel(QStringLiteral("只今統合基幹ｼｽﾃﾑに接続中です。"), this);
    pf::name_control(WaitF, "WaitF");
    WaitF->setAlignment(Qt::AlignCenter);
    WaitF->setAutoFillBackground(true);
    pf::set_background(WaitF, 0xE0E0E0);
    pf::set_foreground(WaitF, 0xFF0000);
    WaitF->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 14.25));
    pf::set_geometry_twips(WaitF, 3240, 4020, 5445, 765);

    F_Teisei = new QFrame(this);
    pf::name_control(F_Teisei, "F_Teisei");
    F_Teisei->setAutoFillBackground(true);
    pf::set_background(F_Teisei, 0xE0E0E0);
    pf::set_geometry_twips(F_Teisei, 12090, 810, 3105, 1785);
    text_label(F_Teisei, "通常手順でﾛｸﾞｲﾝして下さい", 120, 120, 2865, 300);
    auto* arrow = text_label(F_Teisei, "▼", 120, 540, 2865, 300);
    arrow->setAlignment(Qt::AlignCenter);
    pf::set_foreground(arrow, 0x00C000);
    text_label(F_Teisei, "内容が表示されるまで操作しないで下さい", 120, 960, 2865, 600);
    F_Teisei->hide();

    L_ESP = text_label(this, "※　乱数入力画面で入力できない場合は、このボタンをクリックして下さい。", 12210, 8490, 2895,
                       975);
    pf::name_control(L_ESP, "L_ESP");
    pf::set_foreground(L_ESP, 0x0000FF);
    ESP = new QPushButton(QStringLiteral("乱数画面再表示"), this);
    pf::name_control(ESP, "ESP");
    QFont bold = font();
    bold.setBold(true);
    ESP->setFont(bold);
    pf::set_background(ESP, 0x80C0FF);
    pf::set_geometry_twips(ESP, 12420, 9570, 2565, 375);
    L_ESP->hide();
    ESP->hide();
    // Steps back one page in the view's history, which reloads the previous page.
    connect(ESP, &QPushButton::clicked, this, [this] { WebBrowser1->back(); });

    auto* band = new QLabel(this);
    pf::name_control(band, "Label3", 1);
    band->setAutoFillBackground(true);
    pf::set_background(band, 0x000000);
    pf::set_geometry_twips(band, 0, 10110, 15255, 435);
    B3 = new pf::PictureButton(QStringLiteral("閉じる"), this);
    pf::name_control(B3, "B3");
    pf::set_geometry_twips(B3, 13680, 10140, 1545, 390);
    // Closing through B3 is not the ControlMenu mode that Form_QueryUnload cancels.
    connect(B3, &QPushButton::clicked, this, [this] { unload(); });
}

void i_Browser::Form_Load() {
    // A blank or space-only start address unloads the window during its load, so i_Browser_Show
    // finds it unloaded and shows nothing.
    if (Trim_Text(System_Rec.JFTDurl).empty()) {
        unload();
        return;
    }
    // Takes the main frame's position only when a main frame is loaded.
    if (const Main_Frame* frame = Main_Frame::Loaded()) move(frame->pos());
    setEnabled(false);
    // The view fills the frame. Its size is set here, once the frame's geometry is known.
    WebBrowser1->setGeometry(0, 0, WebFrame1->width(), WebFrame1->height());
    WebBrowser1->load(QUrl(QString::fromStdString(Trim_Text(System_Rec.JFTDurl))));
    // Puts F_Teisei back at a top of 810 twips and keeps its left edge.
    pf::move_twips(F_Teisei, pf::geometry_twips(F_Teisei).left, 810);
    F_Teisei->show();
    WebBrowser1->show();
    setEnabled(true);
}

// Only B3 closes the window.
void i_Browser::Form_QueryUnload(int& cancel, pf::UnloadMode mode) {
    // Only a close from the window's control menu is cancelled; every other mode passes.
    if (mode == pf::UnloadMode::ControlMenu) cancel = 1;
}

void i_Browser::Form_Unload(int&) { App_Dir_Set(); }

// The page's process ended (crashed, killed or could not start): the page
// stays blank, so the user is told; the window stays for B3.
void i_Browser::Render_Ended(int status, int exit_code) {
    // The status and exit code go to the log. The hourglass is cleared before the modal message.
    platform::log::write("relay", "i_Browser: the page's process ended, status " + std::to_string(status) +
                                      ", exit code " + std::to_string(exit_code));
    Hourglass(0);
    pf::message_box(Browser_Page_Ended, pf::MsgButtons::Ok, "エラー", pf::MsgIcon::Critical);
}

void i_Browser::Document_Complete(bool) {
    L_ESP->hide();
    ESP->hide();
    const std::string address = WebBrowser1->url().toString(QUrl::FullyEncoded).toStdString();
    // Relay_Page_Of maps the encoded address to its page, or to None for an address with no step.
    const Relay_Page page = Relay_Page_Of(address);
    // The page is fixed now, so the delayed step runs for the page of this load.
    QTimer::singleShot(Settle_Ms, this, [this, page] { Page_Action(page); });
}

void i_Browser::Page_Action(Relay_Page page) {
    switch (page) {
    case Relay_Page::Login: return Login();
    case Relay_Page::Random_Number: return Random_Number();
    case Relay_Page::Top:
        // The top page leads straight to the search page. Page_Done(Top) is emitted at once, and
        // the search runs when that page's own load finishes.
        WebBrowser1->load(QUrl(QString::fromStdString(Relay_Page_Address(Relay_Page::Search))));
        break;
    case Relay_Page::Search: return Search();
    case Relay_Page::Result: return Result();
    case Relay_Page::Details: return Details();
    case Relay_Page::Member_Search: return Member_Search();
    case Relay_Page::None: break;
    }
    // Reached only for Top and None. Every other case returns its step, and that step emits
    // Page_Done itself, after its script.
    emit Page_Done(static_cast<int>(page));
}

// A script that fails (a missing form or field) ends the step without a
// message; the reason goes to the log.
void i_Browser::run(const QString& script, Relay_Page page) {
    // The script is a function body, so its `return` value reaches the callback, and a thrown
    // error becomes "failed: " plus the error.
    const QString guarded = "(function(){try{" + script + "}catch(e){return 'failed: '+e;}})()";
    WebBrowser1->page()->runJavaScript(guarded, [this, page](const QVariant& result) {
        const QString text = result.toString();
        if (text.startsWith(QStringLiteral("failed: ")))
            platform::log::write(
                "relay", "i_Browser page " + std::to_string(static_cast<int>(page)) + ": " + text.toStdString());
        // Emitted after the script has run, whatever it returned ('ok', 'none' or a failure).
        emit Page_Done(static_cast<int>(page));
    });
}

void i_Browser::Login() {
    WaitF->hide();
    // Submits only when both the user ID and the password are non-blank after trimming. Otherwise
    // the fields are only filled, and the user submits.
    const bool both = !Trim_Text(System_Rec.JUid).empty() && !Trim_Text(System_Rec.JPass).empty();
    // Both values go through js, so quotes and backslashes in them reach the fields as typed.
    run("var f=document.forms['Form'];f.elements['userId'].value=" + js(System_Rec.JUid) +
            ";f.elements['Password'].value=" + js(System_Rec.JPass) + ";" + (both ? "f.submit();" : "") +
            "return 'ok';",
        Relay_Page::Login);
}

void i_Browser::Random_Number() {
    // The hint and the button stay until the next finished load, which Document_Complete hides
    // them on.
    L_ESP->show();
    ESP->show();
    // The view takes focus first, so that focusing the randomNum field puts the caret where the
    // user types.
    WebBrowser1->setFocus();
    run("document.forms['auth_login_aut1010001LoginActionForm'].elements['randomNum'].focus();return 'ok';",
        Relay_Page::Random_Number);
}

void i_Browser::Search() {
    // Taken before the fields are checked, and kept for any details page that loads later.
    inquiry_dno_ = Browser_Rec.Order_No;
    const auto fields = Relay_Search_Fields(Browser_Rec);
    // No search fields for this request: no form is touched, and the step ends at once.
    if (!fields) {
        emit Page_Done(static_cast<int>(Relay_Page::Search));
        return;
    }
    QString fill = "var f=document.getElementById('form');";
    // Each field is found by its name, and both name and value are quoted by js. The site's own
    // doSearchByOrderNo then sends the form.
    for (const auto& [name, value] : *fields) fill += "f.elements[" + js(name) + "].value=" + js(value) + ";";
    run(fill + "doSearchByOrderNo();return 'ok';", Relay_Page::Search);
}

void i_Browser::Result() {
    Hourglass(0);
    // A page whose text contains Relay_No_Data returns 'none' and opens no details. Otherwise the
    // site's showOrderSlipDetails opens the slip given by the relay order number.
    run("if(document.body.textContent.indexOf(" + js(Relay_No_Data) + ")>=0)return 'none';showOrderSlipDetails(" +
            js(Browser_Rec.Relay_Order_No) + ");return 'ok';",
        Relay_Page::Result);
}

// The two values are read from the page's cells, whatever markup the
// browser writes for them: the text after the heading cell ending in
// "伝票番号", and the first wide cell (three columns) after the heading cell
// ending in "開示キー".
void i_Browser::Details() {
    // Returns null when no heading ends in "伝票番号". Otherwise it returns two strings: all the text
    // after that heading to the end of the body, and the key cell's text, which stays '' when the
    // key heading or a following three-column cell is missing.
    const QString script = QStringLiteral(R"(
        function heading(label){var a=document.getElementsByTagName('th');
          for(var i=0;i<a.length;i++){if(a[i].textContent.trim().endsWith(label))return a[i];}return null;}
        var s=heading('伝票番号');if(!s)return null;
        var r=document.createRange();r.setStartAfter(s);r.setEndAfter(document.body.lastChild);
        var key='';var k=heading('開示キー');
        if(k){var d=document.getElementsByTagName('td');
          for(var i=0;i<d.length;i++){
            if((k.compareDocumentPosition(d[i])&Node.DOCUMENT_POSITION_FOLLOWING)&&d[i].colSpan===3){key=d[i].textContent;break;}}}
        return [r.toString(),key];)");
    // The same guard as run. A null or a "failed: " text is not a two-element list, so nothing is
    // written.
    const QString guarded = "(function(){try{" + script + "}catch(e){return 'failed: '+e;}})()";
    WebBrowser1->page()->runJavaScript(guarded, [this](const QVariant& result) {
        const QVariantList values = result.toList();
        if (values.size() == 2) {
            // Relay_Details_Read decides whether the two texts and MECD yield numbers. Only then
            // are they written, and only into the screens of inquiry_dno_.
            if (const auto d = Relay_Details_Read(values[0].toString().toStdString(),
                                                  values[1].toString().toStdString(), System_Rec.MECD))
                Cdno_Update(inquiry_dno_, d->cdno, d->kaiji);
        }
        // Emitted whether or not anything was written.
        emit Page_Done(static_cast<int>(Relay_Page::Details));
    });
}

void i_Browser::Member_Search() {
    // Fills the member code range 00000 to 99999 and submits, so the search covers the whole list.
    run("var f=document.getElementById('form');f.elements['memberCdFrom'].value='00000';"
        "f.elements['memberCdTo'].value='99999';f.submit();return 'ok';",
        Relay_Page::Member_Search);
}

void i_Browser_Show() {
    // A browser already open is brought to the front, and no second window is made.
    if (auto* open = pf::Screen::find_screen("i_Browser")) {
        open->activate();
        return;
    }
    // Web_Engine_Start returns an empty text on success. Any other text is the message, and no
    // window is made.
    if (const std::string failure = Web_Engine_Start(); !failure.empty()) {
        pf::message_box(failure, pf::MsgButtons::Ok, "エラー", pf::MsgIcon::Critical);
        return;
    }
    auto* browser = new i_Browser;
    browser->load();
    // load ran Form_Load. A window that unloaded itself there is not shown.
    if (browser->is_unloaded()) return;
    browser->show_modeless();
}

}  // namespace orvane
