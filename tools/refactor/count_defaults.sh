#!/bin/bash
# Uses of Designer-default object names in code, style sheets and tests of a tree.
cd "$1"
P='(pushButton|lineEdit|label|groupBox|comboBox|spinBox|tabWidget|scrollArea|scrollAreaWidgetContents|frame|tableView|dateTimeEdit|horizontalSlider|gridLayout|horizontalLayout|verticalLayout)(_[0-9]+)?'
echo "ui-> uses:        $(grep -rPo "ui->$P\b" src | wc -l)"
echo "by-name slots:    $(grep -rPo "\bon_${P}_(clicked|editingFinished)\b" src --include=*.h | wc -l)"
echo "qss selectors:    $(grep -rPo "#${P}\b" res/qss src | wc -l)"
echo "test look-ups:    $(grep -rPo "\"(on_)?${P}(_clicked|_editingFinished)?\"" tests tools/screens 2>/dev/null | grep -v '"frame"' | wc -l)"
echo "default-named objects in forms: $(grep -rPo "name=\"${P}\"" src --include=*.ui | wc -l) (of $(grep -rPo '<(widget|layout|spacer) [^>]*name="' src --include=*.ui | wc -l))"
