#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QListWidgetItem;

namespace quorvel {

class PickerList;
class SolidSurfaceView;

// A fixed-size picker shown over another window like a sheet: modal to that window alone, placed
// over its top centre, dark and opaque, with a search field above a list. The owner keeps the
// picker; the covered window never owns it, so closing that window cannot delete a picker someone
// still holds. Up and Down typed in the search field move the list's selection, so the keyboard
// never has to leave the field.
class PickerSheetWindow : public QDialog {
    Q_OBJECT

public:
    // `name` prefixes the object names of the search field and the list.
    PickerSheetWindow(const QString& name, const QString& title, QSize contentSize, const QString& searchPlaceholder);

    // The window the sheet covers, while it exists.
    QWidget* parentSheetWindow() const { return m_parentWindow; }
    QLineEdit* searchField() const { return m_searchField; }
    PickerList* list() const { return m_list; }

protected:
    // The surface the picker lays its controls on.
    SolidSurfaceView* surface() const { return m_surface; }

    // A small wrapping-free label in the secondary text colour, for hints and summaries.
    static QLabel* makeSecondaryLabel(const QString& text, QWidget* parent);

    void attachSheet(QWidget* over);
    void endSheet();

    // The search text changed (also when set by code); a row was double-clicked.
    virtual void searchChanged(const QString& query) = 0;
    virtual void rowDoubleClicked(QListWidgetItem* item) = 0;

    // Escape and the close button end a pending presentation with nothing; the subclass answers.
    virtual bool hasPendingAnswer() const = 0;
    virtual void answerCancel() = 0;

    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SolidSurfaceView* m_surface;
    QLineEdit* m_searchField;
    PickerList* m_list;
    QPointer<QWidget> m_parentWindow;
};

} // namespace quorvel
