"""Python peers for the benchmarks: chardet and charset_normalizer.

Run by bench/threads.R and bench/accuracy.R in a process of its own:

  python3 bench/peers.py versions
  python3 bench/peers.py time TOOL TASK INPUT [BUDGET]
  python3 bench/peers.py convert TOOL INPUT OUTPUT
  python3 bench/peers.py column TOOL INPUT OUTPUT

time prints the seconds taken and the number of records done: all of
them, or, with BUDGET (seconds), those done when the budget ran out.

TOOL is chardet or charset_normalizer. INPUT holds records, each a 4-byte
little-endian length and that many bytes: the values to judge, or (TASK
files) the paths of the files to read and judge, one per record. TASK is
detect (name the charset of each value), files (read each file, name its
charset) or convert (name the charset, then decode the bytes with it).

convert writes, for each input record: one status byte (1 when the value
was decoded, 0 when the tool named no charset, Python knows no codec of that
name, or the bytes do not decode with it), then the name the tool gave and
the decoded text in UTF-8, each as a length-prefixed record.

column takes columns: for each, a record holding the number of its values
(in ASCII digits), then its values. The tool guesses once per column, from
the column's values joined as one text (each value followed by a newline),
and every value is decoded with that guess; the output is that of convert,
one entry per value.
"""

import struct
import sys
import time


def read_records(path):
    with open(path, "rb") as f:
        data = f.read()
    out = []
    at = 0
    while at < len(data):
        (n,) = struct.unpack_from("<I", data, at)
        at += 4
        out.append(data[at:at + n])
        at += n
    return out


def load(tool):
    if tool == "chardet":
        import chardet

        def guess(b):
            return chardet.detect(b)["encoding"]
    elif tool == "charset_normalizer":
        import charset_normalizer

        def guess(b):
            best = charset_normalizer.from_bytes(b).best()
            return best.encoding if best is not None else None
    else:
        raise SystemExit("unknown tool: " + tool)
    return guess


def decode(guess, b):
    name = guess(b)
    if name is None:
        return None, None
    try:
        return name, b.decode(name)
    except (LookupError, UnicodeDecodeError):
        return name, None


def main(argv):
    if argv[0] == "versions":
        for tool in ("chardet", "charset_normalizer"):
            try:
                module = __import__(tool)
                print(tool, module.__version__)
            except ImportError:
                pass
        return
    if argv[0] == "time":
        tool, task, path = argv[1:4]
        budget = float(argv[4]) if len(argv) > 4 else float("inf")
        guess = load(tool)
        values = read_records(path)
        if task == "files":
            values = [v.decode("utf-8") for v in values]
        if task == "detect":
            def one(b):
                guess(b)
        elif task == "files":
            def one(p):
                with open(p, "rb") as f:
                    guess(f.read())
        elif task == "convert":
            def one(b):
                decode(guess, b)
        else:
            raise SystemExit("unknown task: " + task)
        done = 0
        start = time.perf_counter()
        for v in values:
            one(v)
            done += 1
            if time.perf_counter() - start > budget:
                break
        print(repr(time.perf_counter() - start), done)
        return
    if argv[0] in ("convert", "column"):
        tool, path, output = argv[1:4]
        guess = load(tool)
        records = read_records(path)
        with open(output, "wb") as out:
            def put(name, text):
                name = (name or "").encode("utf-8")
                text_bytes = (text.encode("utf-8", "surrogatepass")
                              if text is not None else b"")
                out.write(struct.pack("<B", 1 if text is not None else 0))
                out.write(struct.pack("<I", len(name)) + name)
                out.write(struct.pack("<I", len(text_bytes)) + text_bytes)
            if argv[0] == "convert":
                for b in records:
                    put(*decode(guess, b))
                return
            at = 0
            while at < len(records):
                n = int(records[at])
                column = records[at + 1:at + 1 + n]
                at += 1 + n
                name = guess(b"".join(v + b"\n" for v in column))
                for b in column:
                    text = None
                    if name is not None:
                        try:
                            text = b.decode(name)
                        except (LookupError, UnicodeDecodeError):
                            pass
                    put(name, text)
        return
    raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
