/* The floor for the YAML loaders: libyaml's parser pulled over the whole
 * input, every event deleted at once and nothing built. Prints one JSON
 * line with the input's size, the seconds of the scan and the number of
 * events, in the form of tarnquill_bench_load's. The file is read whole
 * before the clock starts. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <yaml.h>

static unsigned char* read_file(const char* path, size_t* size) {
    FILE* file = fopen(path, "rb");
    if (file == NULL) return NULL;
    unsigned char* content = NULL;
    if (fseek(file, 0, SEEK_END) == 0) {
        long length = ftell(file);
        if (length >= 0 && fseek(file, 0, SEEK_SET) == 0) {
            content = malloc((size_t)length + 1);
            if (content != NULL && fread(content, 1, (size_t)length, file) != (size_t)length) {
                free(content);
                content = NULL;
            }
            *size = (size_t)length;
        }
    }
    fclose(file);
    return content;
}

static double seconds_between(struct timespec from, struct timespec to) {
    return (double)(to.tv_sec - from.tv_sec) + (double)(to.tv_nsec - from.tv_nsec) / 1e9;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: yaml_event_scan FILE\n");
        return 2;
    }
    size_t size = 0;
    unsigned char* content = read_file(argv[1], &size);
    if (content == NULL) {
        fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }

    struct timespec started;
    struct timespec stopped;
    clock_gettime(CLOCK_MONOTONIC, &started);
    yaml_parser_t parser;
    yaml_parser_initialize(&parser);
    yaml_parser_set_input_string(&parser, content, size);
    size_t events = 0;
    int done = 0;
    int failed = 0;
    while (!done) {
        yaml_event_t event;
        if (!yaml_parser_parse(&parser, &event)) {
            failed = 1;
            break;
        }
        done = event.type == YAML_STREAM_END_EVENT;
        yaml_event_delete(&event);
        ++events;
    }
    clock_gettime(CLOCK_MONOTONIC, &stopped);

    if (failed) {
        fprintf(stderr, "yaml_event_scan: %s at line %zu\n", parser.problem ? parser.problem : "error",
                parser.problem_mark.line + 1);
    } else {
        printf("{\"entry\": \"yaml_event_scan\", \"bytes\": %zu, \"seconds\": %.9f, \"read\": \"events=%zu\"}\n", size,
               seconds_between(started, stopped), events);
    }
    yaml_parser_delete(&parser);
    free(content);
    return failed;
}
