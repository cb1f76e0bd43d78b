#pragma once
// A file-open dialog for pictures: the file list with a preview of the chosen picture beside it.

#include "forms/Services.h"
#include "pictures/FastDib.h"

#include <QFileDialog>

#include <vector>

class QCompleter;
class TPreviewLoader;
struct TPreviewResult;
class QLineEdit;
class TBevelPanel;
class TImageControl;

class TOpenPictureDialog : public QFileDialog {
    Q_OBJECT
  public:
    explicit TOpenPictureDialog(TServices services, QWidget* parent = nullptr);

    // The file types as the list shows them, first one selected when the dialog opens.
    static const QStringList& FilterTexts();
    // The preview pane: a sunken frame with the picture shown centred inside it.
    TBevelPanel* PreviewPane() const { return FPane; }
    TImageControl* PreviewImage() const { return FPreview; }
    // The chosen file's full path, or empty.
    QString FileName() const;
    // Empties the file name, so that the next opening starts without one.
    void ClearFileName();

    // The chosen picture's preview is still being read.
    bool PreviewPending() const;

    // The list of completions of the typed name.
    QWidget* CompletionPopup() const;

    // The parts of Qt's own dialog reached into, which Qt names but does not promise: each is
    // found by its object name and class, and a Qt without one loses a feature quietly, so every
    // lookup goes through this table and a test finds each part on a real dialog.
    enum class TQtPart {
        Layout,
        FileTypes,
        FileName,
        Files,
        Splitter,
        Places,
        Details,
        List,
        Count
    };
    struct TQtPartName {
        TQtPart Part;
        const char* Name;
        const QMetaObject* Class;
    };
    static const std::vector<TQtPartName>& QtParts();
    // The part, or nullptr when this Qt has none of that name and class.
    QObject* FindQtPart(TQtPart part) const;
    template <class T> T* QtPart(TQtPart part) const { return qobject_cast<T*>(FindQtPart(part)); }

    void done(int result) override;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void ShowPreview(const QString& path);
    // A preview read for the chosen file, drawn in the pane.
    void ShowReadPreview(const TPreviewResult& result);
    // Widens the places list and the file list's columns to what they show.
    void FitPlacesToText();
    void FitColumnsToText();
    // Closes the completions when there are none to show.
    void HideEmptyCompletions();

    TServices FServices;
    TBevelPanel* FPane;
    TImageControl* FPreview;
    QLineEdit* FFileName = nullptr;
    // The name's completer while the dialog is open; detached while it is closed, so that a
    // folder read late cannot open its completions over the game.
    QCompleter* FCompleter = nullptr;
    TPreviewLoader* FLoader;
    QString FPreviewPath;
    double FPreviewRatio = 1.0;
};
