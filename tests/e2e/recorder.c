/* A stand-in emulator or viewer for the end-to-end tests. It writes what it received to the
 * file named by RECORDER_OUT: each argument after argv[0] followed by a NUL byte, then a line
 * "marker=" with the value of KORVLINK_OPENED_DOCUMENT. With RECORDER_WHOLE set, the arguments
 * begin with "program=" and the file that runs (so that a copy of it is told from another),
 * then argv[0]. With RECORDER_STREAMS set, the line "marker=" is followed by a NUL byte and
 * "streams=" with what its standard input, output and error are: "null" (/dev/null), "closed" or
 * "open" (anything else), blank-separated; it looks before it opens a file itself. It writes a
 * temporary file and renames it, so a test that sees the file sees all of it. */
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

static const char* StreamKind(int fd) {
    struct stat status;
    if (fcntl(fd, F_GETFD) == -1) return "closed";
    if (fstat(fd, &status) == 0 && S_ISCHR(status.st_mode) && status.st_rdev == makedev(1, 3)) return "null";
    return "open";
}

int main(int argc, char** argv) {
    char streams[64] = "";
    if (getenv("RECORDER_STREAMS") != NULL) {
        snprintf(streams, sizeof streams, "streams=%s %s %s", StreamKind(0), StreamKind(1), StreamKind(2));
    }
    const char* out = getenv("RECORDER_OUT");
    if (out == NULL) return 2;
    char temporary[4096];
    snprintf(temporary, sizeof temporary, "%s.part", out);
    FILE* file = fopen(temporary, "wb");
    if (file == NULL) return 3;
    int first = 1;
    if (getenv("RECORDER_WHOLE") != NULL) {
        char program[PATH_MAX];
        if (realpath("/proc/self/exe", program) == NULL) strcpy(program, "?");
        fprintf(file, "program=%s", program);
        fputc('\0', file);
        first = 0;
    }
    for (int i = first; i < argc; ++i) fwrite(argv[i], 1, strlen(argv[i]) + 1, file);
    const char* marker = getenv("KORVLINK_OPENED_DOCUMENT");
    fprintf(file, "marker=%s", marker ? marker : "");
    if (streams[0] != '\0') {
        fputc('\0', file);
        fputs(streams, file);
    }
    if (fclose(file) != 0) return 4;
    return rename(temporary, out) == 0 ? 0 : 5;
}
