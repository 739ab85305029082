// Every caption and label text fits inside its control at the font resolution
// the suite runs with: the layout is fixed in pixels, so fonts that grow with
// the resolution setting would push text out of the buttons and labels.
#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "about/AboutBox.h"
#include "cartridge/CartridgeDialog.h"
#include "export/ExportDialogs.h"
#include "files/DatDialogs.h"
#include "fonts/FcvDialogs.h"
#include "print/PrinterForm.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

// A push button draws its caption inside its frame with the style's margin.
void ExpectCaptionFits(const QPushButton* button) {
    // Filled from the button itself, so the style answers with the measures it uses for this very
    // widget.
    QStyleOptionButton option;
    option.initFrom(button);
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    const QFontMetrics metrics = button->fontMetrics();
    const std::string what = button->objectName().toStdString() + " \"" + button->text().toStdString() + "\"";
    // The access letter's "&" is not drawn.
    const QString shown = QString(button->text()).replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    // The margin counts once for the whole width, the frame once for each side. A caption of 60
    // pixels with a margin of 4 and a frame of 2 needs 60 + 4 + 4 = 68. The text is measured
    // without its marker: "&Open" counts as "Open", and "&&" as one "&".
    EXPECT_LE(metrics.horizontalAdvance(shown) + margin + 2 * frame, button->width()) << what;
    EXPECT_LE(metrics.height() + 2 * frame, button->height()) << what;
}

// The widest of the texts, measured in the label's font, fits its contents rectangle.
void ExpectTextsFit(const QLabel* label, const std::vector<std::string>& texts) {
    // Widths are compared in pixels, not characters, since in a proportional font a shorter text
    // can be the wider one.
    const QFontMetrics metrics = label->fontMetrics();
    QString widest;
    for (const std::string& text : texts)
        if (metrics.horizontalAdvance(QString::fromStdString(text)) > metrics.horizontalAdvance(widest))
            widest = QString::fromStdString(text);
    const std::string what = label->objectName().toStdString() + " \"" + widest.toStdString() + "\"";
    // The contents rectangle leaves out the label's frame and margins. Only one line's height is
    // checked here, so callers with several lines must check the total themselves.
    EXPECT_LE(metrics.horizontalAdvance(widest), label->contentsRect().width()) << what;
    EXPECT_LE(metrics.height(), label->contentsRect().height()) << what;
}

// A check box: indicator, spacing and caption.
void ExpectCheckBoxFits(const QCheckBox* box) {
    // The caption is measured exactly as stored, so an access letter's "&" would count towards the
    // width.
    QStyleOptionButton option;
    option.initFrom(box);
    const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, box);
    const int spacing = box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box);
    EXPECT_LE(indicator + spacing + box->fontMetrics().horizontalAdvance(box->text()), box->width()) << box->objectName().toStdString();
    EXPECT_LE(box->fontMetrics().height(), box->height()) << box->objectName().toStdString();
}

// Searches nested widgets as well. The assertion keeps a window in which no button is found from
// passing unnoticed; when it fails it leaves only this helper, and the calling test goes on.
void ExpectEveryCaptionFits(const QWidget* window) {
    const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (const QPushButton* button : buttons)
        if (!button->text().isEmpty()) ExpectCaptionFits(button);
}

}  // namespace

// The window is never shown: the texts are measured against the sizes its controls have after
// construction.
TEST(CaptionsGui, MainWindowCaptionsAndLabelTextsFit) {
    MainWindow window;
    ExpectEveryCaptionFits(&window);

    // Every text each label can show, made by the editor's own formats.
    EditorSession texts;
    // Filled from a separate session, so the window's own labels are used only for their font and
    // size.
    std::vector<std::string> column, row, character, number, sprite;
    for (int x = 0; x < kScreenColumns; ++x)
        for (int y = 0; y < kScreenRows; ++y) {
            // Moves to the top left pixel of each cell of 8 x 8, with no button held: column 3,
            // row 5 is (24, 40).
            texts.ScreenMouseMove(kNoButton, 8 * x, 8 * y);
            column.push_back(texts.views.laCoorX);
            row.push_back(texts.views.laCoorY);
        }
    for (int n = 0; n < kCharacters; ++n) {
        // Puts each character in turn into the top left cell and points at that cell, so the label
        // text for every character code is produced.
        texts.set.NameTable[0][0] = Byte(n);
        texts.ScreenMouseMove(kNoButton, 0, 0);
        character.push_back(texts.views.laCarac);
        // The number text comes from drawing the character view, not from the mouse move, so the
        // selection is set and the view drawn directly.
        texts.state.CurrentCharacter = n;
        texts.DrawCharacterView();
        number.push_back(texts.views.noCaractere);
    }
    for (int s = 0; s < kSprites; ++s) {
        texts.state.CurrentSprite = s;
        texts.DrawSpriteView();
        sprite.push_back(texts.views.noSprite);
    }
    // Each list has to go with the label that shows it, as the labels differ in width and may
    // differ in font.
    ExpectTextsFit(Child<QLabel>(window, "LACOORX"), column);
    ExpectTextsFit(Child<QLabel>(window, "LACOORY"), row);
    ExpectTextsFit(Child<QLabel>(window, "LACARAC"), character);
    ExpectTextsFit(Child<QLabel>(window, "NOCARACTERE"), number);
    ExpectTextsFit(Child<QLabel>(window, "NOSPRITE"), sprite);
}

TEST(CaptionsGui, ChooserCaptionsFit) {
    // An existing, empty folder for the choosers to start in, so the result does not depend on the
    // files of the machine. It is removed when the test ends, after the dialogs are gone.
    QTemporaryDir folder;
    const std::string start = folder.path().toStdString() + "/";
    for (const ChooserOptions& options :
         {OpenDatFileOptions(), SaveAsDatFileOptions(), SaveAsFcvFileOptions(), SaveAsPdfFileOptions(), SaveRomOptions()}) {
        SCOPED_TRACE(options.objectName.toStdString());
        ChooserDialog dialog(options, start);
        // Label1 is only required of choosers that have a name box.
        if (options.hasNameBox) {
            const QLabel* name = dialog.findChild<QLabel*>(QStringLiteral("Label1"));
            ASSERT_NE(name, nullptr);
            ExpectTextsFit(name, {name->text().toStdString()});
        }
        // The helper fails on a window without push buttons, so a chooser that has none is left
        // out here.
        if (!dialog.findChildren<QPushButton*>().isEmpty()) ExpectEveryCaptionFits(&dialog);
    }
}

TEST(CaptionsGui, ExportDialogCaptionsFit) {
    QTemporaryDir folder;
    SharedPaths paths;
    // Both paths are set: the first dialog is built from the whole structure, the assembler
    // chooser further down from AsmPath.
    paths.CPath = paths.AsmPath = folder.path().toStdString() + "/";
    Export2CDialog c(paths);
    ExpectEveryCaptionFits(&c);
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"}) {
        const QLabel* label = c.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        ExpectTextsFit(label, {label->text().toStdString()});
    }
    // The values are tried both bare and with a leading space. The space adds width, so " 23"
    // needs more room than "23".
    std::vector<std::string> values = {"0", "23"};
    for (int line = 0; line < kScreenRows; ++line) values.push_back(" " + std::to_string(line));
    for (const char* name : {"l_HScroll1", "l_HScroll2"}) ExpectTextsFit(c.findChild<QLabel*>(QString::fromLatin1(name)), values);
    const QCheckBox* rle = c.findChild<QCheckBox*>(QStringLiteral("RLE"));
    ASSERT_NE(rle, nullptr);
    ExpectCheckBoxFits(rle);
    // Captions that run on to the right stop before their scroll bars.
    for (auto [label, bar] : {std::pair{"Label3", "HScroll1"}, {"Label4", "HScroll2"}})
        EXPECT_LE(c.findChild<QLabel*>(QString::fromLatin1(label))->geometry().right(),
                  c.findChild<QScrollBar*>(QString::fromLatin1(bar))->x() - 1)
            << label;

    // The assembler export is a plain chooser with its own options, not a dialog class like the C
    // export, so it is checked the way the choosers are.
    ChooserDialog assembler(Export2AsmOptions(), paths.AsmPath);
    ExpectEveryCaptionFits(&assembler);
    const QLabel* name = assembler.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(name, nullptr);
    ExpectTextsFit(name, {name->text().toStdString()});
}

TEST(CaptionsGui, FontPreviewLabelFits) {
    QTemporaryDir folder;
    OpenFcvFileDialog dialog(folder.path().toStdString() + "/");
    const QLabel* label = dialog.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    // The label is measured both with and without a font name after the colon; the longer text
    // decides.
    ExpectTextsFit(label, {"Preview:", "Preview: NONAME"});
}

TEST(CaptionsGui, PrintWindowCaptionsFit) {
    SharedPaths paths;
    PrinterForm form({}, paths);
    ExpectEveryCaptionFits(&form);
    ExpectTextsFit(form.findChild<QLabel*>(QStringLiteral("Label1")), {"paper size :"});
    ExpectCheckBoxFits(form.findChild<QCheckBox*>(QStringLiteral("chk_PATTERN")));
    // The paper box: its placeholder and items beside the drop-down arrow.
    const QComboBox* paper = form.findChild<QComboBox*>(QStringLiteral("PaperSize"));
    ASSERT_NE(paper, nullptr);
    QStyleOptionComboBox option;
    option.initFrom(paper);
    // The part of the box the style leaves for text once the arrow and frame are taken off.
    // Measuring against the full width would let a text run under the arrow. An index past the
    // last item gives an empty text, which always fits.
    const QRect field = paper->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, paper);
    for (const QString& text : {paper->placeholderText(), paper->itemText(0), paper->itemText(1), paper->itemText(2)})
        EXPECT_LE(paper->fontMetrics().horizontalAdvance(text), field.width()) << text.toStdString();
}

// The labels (their access letter's "&" not drawn), the check box, the
// buttons and every item of the two lists beside the list's arrow.
TEST(CaptionsGui, BuildCartridgeDialogTextsFit) {
    CartridgeDialog dialog;
    ExpectEveryCaptionFits(&dialog);
    for (const char* name : {"lblMachine", "lblCompression"}) {
        const QLabel* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        // text() returns a copy, so removing the "&" here does not change the label.
        ExpectTextsFit(label, {label->text().remove(QLatin1Char('&')).toStdString()});
    }
    const QCheckBox* sprites = dialog.findChild<QCheckBox*>(QStringLiteral("chkSprites"));
    ASSERT_NE(sprites, nullptr);
    ExpectCheckBoxFits(sprites);
    for (const char* name : {"cboMachine", "cboCompression"}) {
        const QComboBox* list = dialog.findChild<QComboBox*>(QString::fromLatin1(name));
        ASSERT_NE(list, nullptr) << name;
        QStyleOptionComboBox option;
        option.initFrom(list);
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        // Goes through every item, not just the selected one, since any of them can end up in the
        // field.
        for (int i = 0; i < list->count(); ++i)
            EXPECT_LE(list->fontMetrics().horizontalAdvance(list->itemText(i)), field.width()) << list->itemText(i).toStdString();
    }
}

TEST(CaptionsGui, AboutBoxTextsFit) {
    AboutBox box;
    ExpectEveryCaptionFits(&box);
    for (const char* name : {"lblTitle", "lblVersion", "lblDescription"}) {
        const QLabel* label = box.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        // Split at the line breaks, because the font metrics would measure the whole text as one
        // long line.
        std::vector<std::string> lines;
        for (const QString& line : label->text().split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
        ExpectTextsFit(label, lines);
        // The helper above checked the height of one line only. Here all of them must fit
        // together: three lines of 14 pixels need 42.
        EXPECT_LE(label->fontMetrics().height() * int(lines.size()), label->contentsRect().height()) << name;
    }
    // The disclaimer wraps within its label.
    const QLabel* disclaimer = box.findChild<QLabel*>(QStringLiteral("lblDisclaimer"));
    ASSERT_NE(disclaimer, nullptr);
    // Wraps the text at the label's width and returns the space it really takes, which may be
    // larger than the rectangle passed in.
    const QRect needed = disclaimer->fontMetrics().boundingRect(disclaimer->contentsRect(), Qt::TextWordWrap, disclaimer->text());
    EXPECT_LE(needed.height(), disclaimer->contentsRect().height());
    // Wrapping breaks only between words, so a single word wider than the label would still stick
    // out at the side.
    EXPECT_LE(needed.width(), disclaimer->contentsRect().width());
}
