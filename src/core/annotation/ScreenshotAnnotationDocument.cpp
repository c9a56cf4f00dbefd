/*
 * Edits a document's element list in place. Lookups by id walk the list from the front, and a call
 * that finds nothing reports it by false or nullopt and leaves the list alone. The step functions
 * treat the step elements as a numbered subsequence of that list, whose numbers are independent of
 * the drawing order.
 */
#include "core/annotation/ScreenshotAnnotationDocument.h"

#include <algorithm>

namespace quorvel {

using Kind = ScreenshotAnnotationElement::Kind;

void ScreenshotAnnotationDocument::append(ScreenshotAnnotationElement element)
{
    elements.append(std::move(element));
}

qint64 ScreenshotAnnotationDocument::nextStepNumber() const
{
    return 1
        + std::count_if(elements.cbegin(), elements.cend(),
            [](const ScreenshotAnnotationElement& element) { return element.kind == Kind::stepNumber; });
}

ScreenshotAnnotationElement ScreenshotAnnotationDocument::appendStepNumber(
    QString id, AnnotationPoint at, AnnotationColor color)
{
    ScreenshotAnnotationElement step
        = ScreenshotAnnotationElement::stepNumber(std::move(id), at, nextStepNumber(), color);
    elements.append(step);
    return step;
}

bool ScreenshotAnnotationDocument::updateStepNumber(const QString& id, qint64 number)
{
    // A step's index in `elements` and its sort key. A step without a number sorts by its
    // one-based place in the element list.
    struct Step {
        qsizetype position;
        qint64 key;
    };
    QList<Step> steps;
    for (qsizetype position = 0; position < elements.size(); ++position) {
        const ScreenshotAnnotationElement& element = elements.at(position);
        if (element.kind == Kind::stepNumber)
            steps.append({ position, element.number.value_or(position + 1) });
    }
    // Stable, so steps with equal numbers keep their drawing order.
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.key < b.key; });

    const auto found = std::find_if(
        steps.cbegin(), steps.cend(), [&](const Step& step) { return elements.at(step.position).id == id; });
    if (found == steps.cend())
        return false;
    // Copied because removeIf() below invalidates the iterator.
    const Step moved = *found;
    steps.removeIf([&](const Step& step) { return elements.at(step.position).id == id; });
    // Clamped to the remaining steps. With A, B, C numbered 1, 2, 3, giving C the number 1 yields
    // C, A, B, and giving A the number 99 puts it last.
    const qsizetype target = std::min<qint64>(std::max<qint64>(number - 1, 0), steps.size());
    steps.insert(target, moved);

    // Only the numbers are written back; the elements stay where they are, so nothing changes in
    // what paints over what.
    for (qsizetype index = 0; index < steps.size(); ++index)
        elements[steps.at(index).position].number = index + 1;
    return true;
}

bool ScreenshotAnnotationDocument::moveStepNumber(const QString& id, AnnotationPoint to)
{
    for (ScreenshotAnnotationElement& element : elements) {
        if (element.id == id && element.kind == Kind::stepNumber) {
            element.point = to;
            return true;
        }
    }
    return false;
}

// The new element takes the old one's place in the drawing order and brings its own id, which need
// not equal `id`.
bool ScreenshotAnnotationDocument::replaceElement(const QString& id, ScreenshotAnnotationElement element)
{
    for (ScreenshotAnnotationElement& existing : elements) {
        if (existing.id == id) {
            existing = std::move(element);
            return true;
        }
    }
    return false;
}

std::optional<ScreenshotAnnotationElement> ScreenshotAnnotationDocument::removeElement(const QString& id)
{
    for (qsizetype index = 0; index < elements.size(); ++index) {
        if (elements.at(index).id == id)
            return elements.takeAt(index);
    }
    return std::nullopt;
}

std::optional<ScreenshotAnnotationElement> ScreenshotAnnotationDocument::removeLastElement()
{
    if (elements.isEmpty())
        return std::nullopt;
    return elements.takeLast();
}

} // namespace quorvel
