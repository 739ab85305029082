#pragma once
// The main window TAVIK: owns the editor session, lays out every control at its
// fixed place, and turns events into calls on the session.

#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>

#include "editor/EditorSession.h"
#include "export/Rle.h"
#include "files/SharedPaths.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;

namespace tavik {

class ColorPickerWidget;
class ScreensWindow;
class SurfaceWidget;
class SwatchWidget;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kClientWidthHidden = 526;
    static constexpr int kClientWidthShown = 760;
    static constexpr int kClientHeight = 412;

    // commandLineText: the program's arguments joined by single spaces.
    explicit MainWindow(QString commandLineText = QString(), QWidget* parent = nullptr);
    ~MainWindow() override;

    EditorSession& session() { return session_; }
    SharedPaths& sharedPaths() { return sharedPaths_; }
    const QString& documentPath() const { return documentPath_; }
    bool spritePanelShown() const;
    QTimer* timer1() const { return timer1_; }

    // Public read-only queries for the print sheet.
    int lepattern(int car, int y) const;
    int lecolor(int car, int y) const;
    std::int32_t lepalette(int c) const;

    static QString CommandLineText(const QStringList& arguments);

    // Redraw every widget from the session's surfaces and texts.
    void syncViews();

public slots:
    void newDocument();
    void openDocument();
    void saveDocument();
    void saveDocumentAs();
    void closeDocument();
    void quitProgram();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    void addToolTips();
    void connectEditors();
    QPushButton* addButton(const char* name, const char* caption, int x, int y, int w, int h);
    QLabel* addLabel(const char* name, int x, int y, int w, int h);

    void onActivated();
    void setSpritePanelShown(bool shown);
    // Stop Timer1, clear MouseInputReady, run the action, start Timer1 again.
    void holdMouseInputOff(const std::function<void()>& action = {});
    // Run a session action as one undo step, then redraw the widgets.
    void act(const char* stepName, const std::function<void()>& action);
    // A press or a move of a mouse stroke on a view: the stroke is one step,
    // closed by strokeEnded at the release.
    void stroke(const char* stepName, unsigned buttons, bool press, const std::function<void()>& action);
    void strokeEnded();
    // Clicks on the button run the session operation through act(); returns the button.
    QPushButton* connectClick(QPushButton* button, const char* stepName, void (EditorSession::*operation)());

    // Reads the command-line document at the first activation (document commands).
    void loadCommandLineDocument(const QString& path);
    // Steps of the document commands; false when the command must stop.
    bool saveChanges(bool explainUnchosen);
    bool saveAs(bool explainUnchosen);
    // The save question with Yes, No and Cancel; false when the command must
    // stop (Cancel, or Yes and nothing saved).
    bool askToSave(const QString& question, const QString& title = QStringLiteral("Warning"));
    bool closeAfterAsking();
    bool writeDocument(const QString& path);
    // Loads the file into the tables, clears Modified and redraws; false when
    // it was refused (nothing changed). *message: the refusal, or the warning
    // about a file that ends early, or empty.
    bool readDocument(const QString& path, QString* message);

    // "TAVIK", " - " and the document's path when it has one, " - " and the
    // current screen's name for a project.
    void updateTitle();

    EditorSession session_;
    SharedPaths sharedPaths_;
    QString documentPath_;
    QString titlePath_;  // the path the title shows
    QString commandLineText_;
    QTimer* timer1_ = nullptr;

    QWidget* client_ = nullptr;
    SurfaceWidget* ecran_ = nullptr;
    SurfaceWidget* pattern_ = nullptr;
    SurfaceWidget* caractere_ = nullptr;
    SurfaceWidget* sprite_ = nullptr;
    ColorPickerWidget* colorPicker_ = nullptr;
    std::array<SwatchWidget*, 18> swatches_{};
    QLabel* laCoorX_ = nullptr;
    QLabel* laCoorY_ = nullptr;
    QLabel* laCarac_ = nullptr;
    QLabel* noCaractere_ = nullptr;
    QLabel* noSprite_ = nullptr;
    QPushButton* showSprite_ = nullptr;
    QPushButton* pasteCar_ = nullptr;
    QPushButton* pastePattern_ = nullptr;
    QPushButton* pasteSprite_ = nullptr;
    QPushButton* prototype_ = nullptr;

    // Print, About and the prototype button (MainWindowPrint.cpp,
    // MainWindowAbout.cpp): the print window reads the tables through the
    // three queries above; the About box holds mouse input off while it is
    // open. prototypePath_ is read from prototype.txt at start-up; every
    // activation shows cmd_prototype only while its target passes the check.
public slots:
    void showPrintForm();
    void showAbout();

public:
    const std::string& prototypePath() const { return prototypePath_; }

private:
    std::string prototypePath_;

    // Export (MainWindowExport.cpp): the C and assembler sources of the set,
    // written once the export dialog has been confirmed; Export for Game
    // with the toolchain forms, and the C header beside its file.
public slots:
    void exportToC();
    void exportToAsm();
    void exportForGame();

public:
    // Tells in the status bar, for a few seconds, what was written where;
    // the bar is shown only while it tells something, so that the window
    // keeps its size otherwise.
    void showWritten(const QString& text);
    static constexpr int kWrittenMessageMs = 5000;

private:
    RleBuffers rleBuffers_;  // the encoder's two buffers, reused by every C export
    std::string gamePath_;   // the file Export for Game last wrote

    // Fonts (MainWindowFonts.cpp): the built-in fonts and the font files of
    // the Fonts Set menu; a file is read or written only once its dialog has
    // been confirmed.
public slots:
    void loadBuiltInFont(int font);  // 0..5
    void moreFont();
    void savePatternAsFont();

public:
    const std::string& fontPath() const { return fontPath_; }

private:
    std::string fontPath_;  // the font file last opened or saved

    // Undo and redo (Edit menu, Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y): the session's
    // history; the items name the step they undo or redo.
public slots:
    void undo();
    void redo();

private:
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;

    // Import Image (MainWindowImport.cpp): a PNG picture into the name,
    // pattern and colour tables as one undo step; the sprites, the document
    // path and the saved state's history are kept, Modified is set. In a
    // project: a new screen over the shared characters, its counts told.
public slots:
    void importImage();

private:
    void importScreen(const picture::RgbaImage& image, const picture::ImportOptions& options);

    // Build Cartridge (MainWindowCartridge.cpp): a preview cartridge image of
    // the set, written once its dialog and the save chooser are confirmed.
public slots:
    void buildCartridge();

private:
    std::string romPath_;  // the cartridge image last written

    // Open Recent (MainWindowRecent.cpp): the graphics files last opened or
    // saved, the menu rebuilt from the settings whenever File opens. An entry
    // opens as Open does; an entry whose file is gone is reported and dropped.
public slots:
    void openRecent(const QString& path);

private:
    void buildRecentMenu(QMenu* file);
    void updateRecentMenu();
    void rememberRecent(const QString& path);
    // After the chooser or Open Recent chose path: loads it as the document,
    // or reports the refusal and keeps the document.
    void openChosenDocument(const QString& path);
    QMenu* recent_ = nullptr;

    // The Screens menu and window (MainWindowScreens.cpp): every command is
    // one undo step but the switches; the Screens window, built when first
    // opened, lists the screens with their pictures and follows every action.
public slots:
    void newScreen();
    void duplicateScreen();
    void renameScreen();
    void deleteScreen();
    void moveScreenUp();
    void moveScreenDown();
    void previousScreen();
    void nextScreen();
    void showScreensWindow();

public:
    ScreensWindow* screensWindow() const { return screensWindow_; }

private:
    void buildScreensMenu(QMenuBar* bar);
    void switchScreen(void (EditorSession::*change)());
    void syncScreens();
    ScreensWindow* screensWindow_ = nullptr;

    // The View menu (MainWindowView.cpp): the zoom of the whole window and the
    // drawing aids. A choice made in the menu is remembered (QSettings); the
    // window starts with what was remembered, zoom 1 and every aid off when
    // nothing was.
public:
    int zoom() const { return zoom_; }
    // Zooms the window (1..4) at once, whether it fits the screen or not;
    // the document, the views and the window's top-left corner stay.
    void setZoom(int k);
    // Whether the window at zoom k fits the screen's available area, with
    // the sprite panel as it is.
    bool zoomFits(int k) const;
    bool connectStrokes() const;
    bool ctrlClickPicks() const;
    bool gridShown() const;

private:
    void buildViewMenu(QMenuBar* bar);
    void readViewSettings();
    void chooseZoom(int k);  // a menu choice: zoom and remember
    bool zoomFits(int k, bool spritePanel) const;
    // Show Sprites and Hide Sprites: showing lowers a zoom the wider window
    // does not fit to the largest that fits, hiding gives it back.
    void showSpritePanel(bool shown);
    void updateZoomActions();
    void applyGrid();
    // The views' mouse events with the drawing aids; press: a press, else a move.
    void screenMouse(unsigned buttons, QPointF position, bool press);
    void characterMouse(unsigned buttons, QPointF position, bool press);
    void spriteMouse(unsigned buttons, QPointF position, bool press);
    void pickScreenCharacter(int x, int y);

    // The last cell a stroke acted on, where Connect Strokes continues from.
    struct StrokeTrail {
        bool active = false;
        int column = 0, row = 0;
        unsigned buttons = 0;
    };
    int zoom_ = 1;
    int zoomBeforePanel_ = 0;  // the zoom showing the sprite panel took away, 0 when none
    std::array<QAction*, 4> zoomItems_{};
    QAction* zoomIn_ = nullptr;
    QAction* zoomOut_ = nullptr;
    QAction* relierTraits_ = nullptr;
    QAction* ctrlPique_ = nullptr;
    QAction* grille_ = nullptr;
    QAction* dialoguesSysteme_ = nullptr;
    StrokeTrail screenTrail_, characterTrail_, spriteTrail_;
    // Whether a move that acts goes on from the trail's cell with Connect
    // Strokes, so that the cells skipped in between act too.
    bool continuesTrail(const StrokeTrail& trail, bool acts, bool press, unsigned buttons) const;
};

}  // namespace tavik
