#include "app/ui/orvane_startup.h"

int main(int argc, char* argv[])
{
    return RunOrvane(argc, argv);
}
