#include "StderrCapture.h"
#include "files/AppConfig.h"

#include <QtTest>
int main() { return 0; }
