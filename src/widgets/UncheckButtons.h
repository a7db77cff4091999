// Unchecking every button of an exclusive choice. A value the processor
// reports outside the choice is none of its buttons; Qt keeps one button of
// an exclusive group (or of auto-exclusive siblings) checked, so the
// exclusiveness is lifted while they are cleared.
#pragma once

#include <QAbstractButton>
#include <QButtonGroup>
#include <QList>

inline void uncheckButtons(const QList<QAbstractButton *> &buttons)
{
    for (QAbstractButton *b : buttons) {
        QButtonGroup *group = b->group();
        const bool exclusiveGroup = group && group->exclusive();
        if (exclusiveGroup)
            group->setExclusive(false);
        const bool autoExclusive = b->autoExclusive();
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(autoExclusive);
        if (exclusiveGroup)
            group->setExclusive(true);
    }
}

// Every button of b's exclusive group unchecked.
inline void uncheckGroupOf(QAbstractButton *b)
{
    if (QButtonGroup *group = b->group()) {
        uncheckButtons(group->buttons());
        return;
    }
    uncheckButtons({b});
}
