/*
 * Runs the application's event loop; a failed start returns ExitInstance's code instead.
 */
#include "app/Audio.h"

int main(int argc, char** argv)
{
    CAudioApp theApp(argc, argv);
    if (!theApp.InitInstance())
        return theApp.ExitInstance();
    const int code = theApp.Run();
    theApp.ExitInstance();
    return code;
}
