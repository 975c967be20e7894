#!/usr/bin/python3
"""random_points.py N [SEED] > points.csv -- N points (id,sup,taille,lon,lat) spread uniformly over
5..15 E, 47..55 N (about Germany), for timing `netplan candidates` on large inputs."""
import random
import sys

n = int(sys.argv[1])
rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
out = sys.stdout
out.write("id,sup,taille,lon,lat\n")
for i in range(n):
    out.write("%d,0,%d,%.6f,%.6f\n" % (i + 1, rng.randint(0, 1000), rng.uniform(5, 15), rng.uniform(47, 55)))
