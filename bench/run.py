"""Runs every benchmark case and prints the results as Markdown tables.

    python bench/run.py [--runs N] [--scale S] [--only GROUPS] [--write FILE]

Wants the release programs in build/bench and the extension module
installed in the interpreter that runs it; `bash scripts/bench.sh` sees to
both and passes its arguments on. The inputs are generated (seeded) into
build/bench-inputs when missing. Each load case runs N times as its own
process (three times as often for inputs under 10 MB), the cases of one
table taking turns, so that every ratio compares runs made side by side; a
time is the median of the runs, a peak the largest resident size seen. With --write FILE, the printed tables also
replace the part of FILE between the two marker lines.
"""

import argparse
import json
import os
import platform
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass
from datetime import datetime, timezone
from pathlib import Path

import generate

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
PROGRAMS = ROOT / "build" / "bench"
INPUTS = ROOT / "build" / "bench-inputs"
SAMPLES = ROOT.parent / "shared" / "samples"
BEGIN_MARKER = "<!-- bench/run.py output: begin -->"
END_MARKER = "<!-- bench/run.py output: end -->"
GROUPS = ("turtle", "yaml", "obo", "build")
MB = 1_000_000
SMALL_INPUT = 10 * MB
# ontology_json and intent_json_schema grow in proportion to the classes.
# Ten times the classes counts as linear up to this factor above ten times
# the time: caches and allocators make a larger result cost somewhat more
# per entry, while anything quadratic would cost ten times more per entry.
LINEAR_SLACK = 2.0


@dataclass
class Case:
    label: str
    argv: list
    # "call": the program reports the seconds of the measured call;
    # "process": the wall time of the whole process (for tools that report none).
    clock: str = "call"


@dataclass
class Result:
    seconds: float
    peak_bytes: int
    size: int
    read: str


def progress(text):
    print(text, file=sys.stderr, flush=True)


def run_once(case, size):
    with tempfile.NamedTemporaryFile(mode="r") as memory:
        command = ["/usr/bin/time", "-f", "%M", "-o", memory.name, *case.argv]
        started = time.perf_counter()
        done = subprocess.run(command, stdout=subprocess.PIPE if case.clock == "call" else subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True, check=False)
        wall = time.perf_counter() - started
        if done.returncode != 0:
            sys.exit(f"{case.label} failed ({' '.join(case.argv)}):\n{done.stderr.strip()}")
        peak_kib = int(memory.read().split()[-1])
    if case.clock == "process":
        return wall, peak_kib * 1024, size, ""
    report = json.loads(done.stdout.strip().splitlines()[-1])
    return report["seconds"], peak_kib * 1024, report["bytes"], report["read"]


def measure(cases, path, runs):
    """Median seconds and peak of each case over `runs` turns, three times
    as many for an input under SMALL_INPUT bytes, whose runs are short and
    easily upset."""
    size = Path(path).stat().st_size
    samples = {case.label: [] for case in cases}
    for _ in range(runs * 3 if size < SMALL_INPUT else runs):
        for case in cases:
            samples[case.label].append(run_once(case, size))
    results = {}
    for label, runs_of_case in samples.items():
        results[label] = Result(seconds=statistics.median(run[0] for run in runs_of_case),
                                peak_bytes=max(run[1] for run in runs_of_case),
                                size=runs_of_case[0][2], read=runs_of_case[-1][3])
    return results


def load_program(entry, path):
    return [str(PROGRAMS / "tarnquill_bench_load"), entry, str(path)]


def python_parser(name, path):
    return [sys.executable, str(HERE / "python_parsers.py"), name, str(path)]


def duration(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= scale or unit == "µs":
            value = seconds / scale
            return f"{value:.3g} {unit}" if value < 1000 else f"{value:.0f} {unit}"
    return ""


def ratio(value):
    if value >= 100:
        return f"{value:,.0f}×"
    return f"{value:.1f}×" if value >= 10 else f"{value:.2f}×"


def status(value, limit, at_least=False):
    met = value >= limit if at_least else value <= limit
    return "met" if met else "not met"


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(str(cell) for cell in row) + " |" for row in rows]
    return "\n".join(lines)


def load_table(results):
    rows = []
    for label, result in results.items():
        rows.append([label, duration(result.seconds), f"{result.size / MB / result.seconds:.1f}",
                     f"{result.peak_bytes / MB:.1f}", ratio(result.peak_bytes / result.size)])
    return table(["case", "median time", "MB/s", "peak resident MB", "peak ÷ input"], rows)


def ratio_table(rows):
    return table(["ratio", "value", "target", "status"], rows)


def document_title(path):
    return f"`{Path(path).name}`, {Path(path).stat().st_size / MB:.1f} MB"


def turtle_section(path, runs, with_targets):
    progress(f"turtle: {path}")
    results = measure([
        Case("`load_turtle_owl`", load_program("turtle_owl", path)),
        Case("Turtle parser alone", load_program("turtle_parse", path)),
        Case("rapper -i turtle -o ntriples", ["rapper", "-q", "-i", "turtle", "-o", "ntriples", str(path)], "process"),
        Case("pyoxigraph `parse`", python_parser("pyoxigraph", path)),
    ], path, runs)
    load, parser, rapper, oxigraph = results.values()
    ahead = ("above 1", lambda value: status(value, 1.0, at_least=True)) if with_targets else None
    rows = []
    for text, value, target in (
            ("rapper ÷ `load_turtle_owl`, time", rapper.seconds / load.seconds, ahead),
            ("pyoxigraph ÷ `load_turtle_owl`, time", oxigraph.seconds / load.seconds, ahead),
            ("rapper ÷ parser alone, time", rapper.seconds / parser.seconds, None),
            ("pyoxigraph ÷ parser alone, time", oxigraph.seconds / parser.seconds, None),
            ("`load_turtle_owl` peak ÷ input", load.peak_bytes / load.size,
             ("at most 2.5", lambda value: status(value, 2.5)) if with_targets else None)):
        rows.append([text, ratio(value), target[0] if target else "", target[1](value) if target else ""])
    return (f"### Turtle: {document_title(path)}\n\n{load_table(results)}\n\n{ratio_table(rows)}\n",
            {"turtle": load.read, "parser": parser.read})


def yaml_section(path, entry, loader, runs, with_targets):
    progress(f"yaml: {path}")
    results = measure([
        Case(f"`{loader}`", load_program(entry, path)),
        Case("libyaml event scan", [str(PROGRAMS / "yaml_event_scan"), str(path)]),
        Case("rapidyaml tree parse", python_parser("rapidyaml", path)),
    ], path, runs)
    load, scan, rapid = results.values()
    rows = [
        [f"`{loader}` ÷ libyaml event scan, time", ratio(load.seconds / scan.seconds),
         "at most 1.3" if with_targets else "", status(load.seconds / scan.seconds, 1.3) if with_targets else ""],
        [f"rapidyaml ÷ `{loader}`, time", ratio(rapid.seconds / load.seconds), "", ""],
        [f"`{loader}` peak ÷ input", ratio(load.peak_bytes / load.size),
         "at most 3" if with_targets else "", status(load.peak_bytes / load.size, 3.0) if with_targets else ""],
    ]
    return f"### YAML: {document_title(path)}\n\n{load_table(results)}\n\n{ratio_table(rows)}\n", load.read


def obo_section(path, runs):
    progress(f"obo: {path}")
    results = measure([
        Case("`load_obo`", load_program("obo", path)),
        Case("fastobo `loads`, one thread", python_parser("fastobo", path)),
    ], path, runs)
    load, fastobo = results.values()
    rows = [["fastobo ÷ `load_obo`, time", ratio(fastobo.seconds / load.seconds), "", ""],
            ["`load_obo` peak ÷ input", ratio(load.peak_bytes / load.size), "", ""]]
    return f"### OBO: {document_title(path)}\n\n{load_table(results)}\n\n{ratio_table(rows)}\n", load.read


def build_section(manifest_path, runs):
    progress("build: chain ontologies")
    # Batches are short and the calls compared are fast: three rounds per run.
    done = subprocess.run([sys.executable, str(HERE / "build_cases.py"), str(manifest_path), str(3 * runs)],
                          stdout=subprocess.PIPE, text=True, check=False)
    if done.returncode != 0:
        sys.exit("build_cases.py failed")
    seconds = json.loads(done.stdout)["median_seconds"]
    sizes = sorted({int(key.split("/")[1]) for key in seconds if key.startswith("build/")})
    rows = [[f"{size:,}", duration(seconds[f"load/{size}"]), duration(seconds[f"build/{size}"]),
             duration(seconds[f"build_at_end/{size}"])] for size in sizes]
    timings = table(["extra classes", "load", "`build`", "`build`, start class at the chain's end"], rows)
    floor = seconds["floor"]
    smallest, largest = sizes[0], sizes[-1]
    ratio_rows = []
    for text, value, limit in (
            (f"`build` at {largest:,} ÷ at {smallest:,}", seconds[f"build/{largest}"] / seconds[f"build/{smallest}"], 1.3),
            (f"`build` at the chain's end, {largest:,} ÷ {smallest:,}",
             seconds[f"build_at_end/{largest}"] / seconds[f"build_at_end/{smallest}"], 1.3),
            (f"`build` ÷ f-string floor, {smallest:,} classes", seconds[f"build/{smallest}"] / floor, 2.0),
            (f"`build` ÷ f-string floor, {largest:,} classes", seconds[f"build/{largest}"] / floor, 2.0),
            (f"`build` at the chain's end ÷ f-string floor, {largest:,} classes",
             seconds[f"build_at_end/{largest}"] / floor, 2.0)):
        ratio_rows.append([text, ratio(value), f"at most {limit:g}", status(value, limit)])
    export_sizes = sorted({int(key.split("/")[1]) for key in seconds if key.startswith("ontology_json/")})
    export_rows = [[f"{size:,}", duration(seconds[f"ontology_json/{size}"]),
                    duration(seconds[f"intent_json_schema/{size}"])] for size in export_sizes]
    low, high = export_sizes[-2], export_sizes[-1]
    linear = high / low
    for name in ("ontology_json", "intent_json_schema"):
        value = seconds[f"{name}/{high}"] / seconds[f"{name}/{low}"]
        ratio_rows.append([f"`{name}` at {high:,} ÷ at {low:,}", ratio(value), f"about {linear:g} (linear)",
                           status(value, linear * LINEAR_SLACK)])
    writers = (f"For the same intent, the f-string floor takes {duration(floor)} per call and the pure-Python "
               f"writer for any intent {duration(seconds['writer'])}; both wrote `build`'s text and parameters "
               "byte for byte, in all three dialects, before they were timed.")
    exports = table(["classes", "`ontology_json`", "`intent_json_schema`"], export_rows)
    return (f"### `build` from Python: Person -[WORKS_AT]-> Company, two filters\n\n{timings}\n\n{writers}\n\n"
            f"{exports}\n\n{ratio_table(ratio_rows)}\n")


def largest_turtle_sample():
    candidates = [path for path in SAMPLES.rglob("*.ttl") if path.is_file()] if SAMPLES.is_dir() else []
    return max(candidates, key=lambda path: path.stat().st_size, default=None)


def cpu_model():
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown processor"


def commit():
    done = subprocess.run(["git", "-C", str(ROOT), "describe", "--always", "--dirty"], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True, check=False)
    return done.stdout.strip() or "unknown"


def report(args):
    started = time.perf_counter()
    manifest = generate.ensure(INPUTS, args.scale)
    documents = manifest["documents"]
    groups = set(args.only.split(",")) if args.only else set(GROUPS)
    with_targets = args.scale == 1.0
    sections = []
    inputs = []
    if "turtle" in groups:
        for path, targets in ((documents["turtle"], with_targets), (largest_turtle_sample(), False)):
            if path is None:
                sections.append("### Turtle sample\n\nNo Turtle sample was found beside the project.\n")
                continue
            text, read = turtle_section(path, args.runs, targets)
            sections.append(text)
            inputs.append([document_title(path), f"{read['turtle']}; {read['parser']}"])
    if "yaml" in groups:
        for key, entry, loader in (("native_yaml", "native_yaml", "load_native_yaml"),
                                   ("linkml", "linkml", "load_linkml")):
            text, read = yaml_section(documents[key], entry, loader, args.runs, with_targets and key == "native_yaml")
            sections.append(text)
            inputs.append([document_title(documents[key]), read])
    if "obo" in groups:
        text, read = obo_section(documents["obo"], args.runs)
        sections.append(text)
        inputs.append([document_title(documents["obo"]), read])
    if "build" in groups:
        sections.append(build_section(INPUTS / "manifest.json", args.runs))
    took = time.perf_counter() - started
    head = (f"Measured {datetime.now(timezone.utc):%Y-%m-%d %H:%M} UTC at commit `{commit()}` on {os.cpu_count()} "
            f"cores ({cpu_model()}), Python {platform.python_version()}; {args.runs} runs of each case "
            f"({3 * args.runs} for inputs under {SMALL_INPUT // MB} MB), "
            f"the measuring took {took:.0f} s.")
    if not with_targets:
        head += f" Inputs at scale {args.scale:g}: no target applies."
    what = table(["input", "what the project's loader read"], inputs) if inputs else ""
    return "\n".join([head, "", what, "", *sections]).replace("\n\n\n", "\n\n")


def write_into(path, text):
    content = Path(path).read_text(encoding="utf-8")
    begin = content.find(BEGIN_MARKER)
    end = content.find(END_MARKER)
    if begin < 0 or end < begin:
        sys.exit(f"{path} has no {BEGIN_MARKER} ... {END_MARKER} block to replace")
    updated = content[:begin + len(BEGIN_MARKER)] + "\n" + text.rstrip() + "\n" + content[end:]
    Path(path).write_text(updated, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5, help="runs of each case (default 5)")
    parser.add_argument("--scale", type=float, default=1.0, help="size factor of the load inputs (default 1)")
    parser.add_argument("--only", help=f"comma-separated groups among {','.join(GROUPS)}")
    parser.add_argument("--write", metavar="FILE", help="also replace the generated block of FILE")
    args = parser.parse_args()
    text = report(args)
    print(text)
    if args.write:
        write_into(args.write, text)


if __name__ == "__main__":
    main()
