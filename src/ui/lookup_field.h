#pragma once

#include "ui/choice_fields.h"

class QCompleter;
class QLineEdit;

namespace merovia::ui {

/// One of many, found by typing or with the arrow keys. Its value is the chosen key; it is empty while
/// nothing is chosen, and again as soon as the text is edited.
class LookupField : public Field {
public:
    explicit LookupField(const ChoiceField::Options& options);

    QString value() const override { return key_; }

    /// A key that is not among the choices leaves nothing chosen.
    void setValue(const QString& key);

    /// The chosen key stays chosen if it is among the new choices.
    void setChoices(Vocabulary choices);
    const Vocabulary& choices() const { return choices_; }

    QLineEdit* lineEdit() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Matches;

    void offerMatches();
    void choose(const QString& key);
    void onTextEdited();
    void chooseWhatIsMeant();
    void reportChange();

    Vocabulary choices_;
    QString key_;
    KeyHandler onChange_;
    Matches* matches_;
    QCompleter* completer_;
};

} // namespace merovia::ui
