// The compiled-in pictures and style sheets live in the GUI library, which is
// linked statically: the program and the tests register them once at start.
#pragma once

void initAppResources();
