// TEMPORARY stand-ins; see PanelStandIns.h.
#include "panel/PanelStandIns.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace quorvel {

StandInSearchPane::StandInSearchPane(QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_calculatorRow(new QWidget(this))
    , m_calculatorExpression(new QLabel(m_calculatorRow))
    , m_calculatorValue(new QLabel(m_calculatorRow))
    , m_calculatorHint(new QLabel(m_calculatorRow))
    , m_results(new QListWidget(this))
{
    m_field->setObjectName(QStringLiteral("QuorvelSearchField"));
    m_field->setAccessibleName(QStringLiteral("QuorvelSearchField"));
    m_field->setStyleSheet(QStringLiteral(
        "QLineEdit{background:#2c2c32;color:#f2f2f7;border:1px solid #3a3a42;border-radius:7px;padding:4px 8px;font-size:15pt;}"));
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (onQueryChanged)
            onQueryChanged(text);
    });
    m_results->setObjectName(QStringLiteral("QuorvelActionTable"));
    m_results->setAccessibleName(QStringLiteral("QuorvelActionTable"));
    m_results->setFocusPolicy(Qt::NoFocus);
    m_results->setStyleSheet(QStringLiteral("QListWidget{background:transparent;border:none;color:#f2f2f7;font-size:12pt;}"
                                            "QListWidget::item{height:40px;}"
                                            "QListWidget::item:selected{background:rgba(133,130,232,90);border-radius:6px;}"));
    connect(m_results, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_selecting && row >= 0 && onRowClicked)
            onRowClicked(row);
    });
    connect(m_results, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (onRowDoubleClicked)
            onRowDoubleClicked(m_results->row(item));
    });
    m_calculatorRow->setStyleSheet(QStringLiteral("background:rgba(133,130,232,30);border-radius:10px;"));
    m_calculatorExpression->setStyleSheet(QStringLiteral("background:transparent;color:#a0a0a8;font-size:12pt;"));
    m_calculatorValue->setStyleSheet(QStringLiteral("background:transparent;color:#f2f2f7;font-size:17pt;font-weight:600;"));
    m_calculatorHint->setStyleSheet(QStringLiteral("background:transparent;color:#6c6c74;font-size:10pt;"));
    auto* row = new QHBoxLayout(m_calculatorRow);
    row->setContentsMargins(14, 0, 14, 0);
    row->addWidget(m_calculatorExpression, 1);
    row->addWidget(m_calculatorValue);
    row->addSpacing(10);
    row->addWidget(m_calculatorHint);
    m_calculatorRow->hide();
}

void StandInSearchPane::setPlaceholder(const QString& text) { m_field->setPlaceholderText(text); }

void StandInSearchPane::showRows(const QList<ActionBinding>& rows)
{
    m_selecting = true;
    m_results->clear();
    for (int index = 0; index < rows.size(); ++index) {
        const ActionBinding& binding = rows[index];
        const QString number = index < 9 ? QString::number(index + 1) + QStringLiteral("   ") : QStringLiteral("     ");
        const QString key = binding.directKey ? binding.directKey->toUpper() + QStringLiteral("  ·  ") : QString();
        m_results->addItem(number + key + binding.title + QStringLiteral("    ") + binding.subtitle);
    }
    m_selecting = false;
}

void StandInSearchPane::selectRow(int row)
{
    m_selecting = true;
    if (row >= 0 && row < m_results->count()) {
        m_results->setCurrentRow(row);
        m_results->scrollToItem(m_results->item(row));
    } else {
        m_results->clearSelection();
    }
    m_selecting = false;
}

void StandInSearchPane::showCalculatorResult(const std::optional<CalculatorResult>& result, const QString& copyHint)
{
    m_showsCalculator = result.has_value();
    m_calculatorRow->setVisible(m_showsCalculator);
    if (result) {
        m_calculatorExpression->setText(result->expressionDisplay + QStringLiteral(" ="));
        m_calculatorValue->setText(result->copyText);
        m_calculatorHint->setText(copyHint);
    }
    layOut();
}

bool StandInSearchPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const auto call = [](const auto& callback, auto... arguments) {
            if (callback)
                callback(arguments...);
            return true;
        };
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return call(onSubmit);
        case Qt::Key_Down:
            return call(onMoveSelection, 1);
        case Qt::Key_Up:
            return call(onMoveSelection, -1);
        case Qt::Key_Escape:
            return call(onCancel);
        default:
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StandInSearchPane::resizeEvent(QResizeEvent*) { layOut(); }

void StandInSearchPane::layOut()
{
    const int fieldHeight = m_field->sizeHint().height();
    m_field->setGeometry(0, 0, width(), fieldHeight);
    const int calculatorHeight = m_showsCalculator ? 40 : 0;
    m_calculatorRow->setGeometry(0, fieldHeight + 10, width(), calculatorHeight);
    const int resultsTop = fieldHeight + 10 + calculatorHeight + 6;
    m_results->setGeometry(0, resultsTop, width(), std::max(0, height() - resultsTop));
}

} // namespace quorvel
