"""Seeded filler text for the generated benchmark inputs.

Each generator draws names, labels and prose from one `Words` made from its
seed, so that a document is the same on every run. Prose comes from a pool
of sentences built once, which keeps generating tens of megabytes fast
while the text still varies from record to record.
"""

import random

WORDS = (
    "process activity binding cell membrane protein transport regulation signal pathway receptor "
    "complex response organism tissue structure function component region development growth "
    "metabolic catalytic assembly localization interaction sequence domain channel transfer "
    "sensor vessel layer boundary fibre surface matrix particle junction cycle quality measure "
    "agent event record source value period place material device sample method result"
).split()

# Words outside ASCII, so that every reader decodes multi-byte UTF-8.
FOREIGN = ("Zellkern", "épithélium", "Straße", "núcleo", "細胞", "мембрана", "façade", "Ångström")


class Words:
    def __init__(self, seed, sentences=4000):
        self.rng = random.Random(seed)
        self.pool = [self._sentence() for _ in range(sentences)]

    def _sentence(self):
        rng = self.rng
        words = [rng.choice(WORDS) for _ in range(rng.randint(6, 18))]
        if rng.random() < 0.2:
            words[rng.randrange(len(words))] = rng.choice(FOREIGN)
        words[0] = words[0].capitalize()
        return " ".join(words) + "."

    def label(self, low=1, high=4):
        return " ".join(self.rng.choice(WORDS) for _ in range(self.rng.randint(low, high)))

    def prose(self, low=1, high=4):
        return " ".join(self.rng.choice(self.pool) for _ in range(self.rng.randint(low, high)))

    def chance(self, probability):
        return self.rng.random() < probability

    def below(self, limit):
        """A random index under `limit` (which must be positive)."""
        return self.rng.randrange(limit)

    def pick(self, options):
        return self.rng.choice(options)


def write_until(path, head, block, target_bytes):
    """Writes `head` and then `block(i)` for i = 0, 1, ... until the file
    holds at least `target_bytes`; returns the number of blocks."""
    written = 0
    count = 0
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(head)
        written += len(head.encode())
        while written < target_bytes:
            text = block(count)
            out.write(text)
            written += len(text.encode())
            count += 1
    return count
