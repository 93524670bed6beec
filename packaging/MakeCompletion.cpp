// Writes the bash completion of krvvu from the program's own table of
// subcommands and options, so that it cannot fall behind the parser:
// krvvu-mkcompletion OUT.
#include <QFile>
#include <cstdio>

#include "app/CommandLine.h"
#include "app/PrintCommand.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: krvvu-mkcompletion OUT\n");
        return 2;
    }
    krvvu::AddSubcommand(&krvvu::kPrintCommand);  // as the program does at start
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(krvvu::BashCompletion().toUtf8()) < 0) {
        std::fprintf(stderr, "krvvu-mkcompletion: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
