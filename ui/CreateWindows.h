// The program's three windows, created in the order start-up needs: the main
// window first, then the about box and the generated-source window, which it
// owns. Shared by the program, its picture-making tool and its tests.
#pragma once

// Sets FormGenerale, AboutBox and ClipboardDLG; deleting FormGenerale frees all three.
void createWindows();
