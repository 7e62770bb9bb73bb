#!/usr/bin/env python3
"""Writes survey_path.csv: a 200-station survey track with raw probe readings
and its well path, computed here independently of the product code.

The readings come from a forward model of an ideal probe (gravity and the
earth's field projected on the tool axes). The path is built from unit
direction vectors: doglegs are angles between vectors, positions follow the
circular arc between stations, interpolated stations lie on that arc.

Run: python3 make_survey_path.py > survey_path.csv
"""
import math

NULL = -999.25
TOTAL_FIELD = 50000.0      # nT
DIP = 70.0                 # degrees
AZIMUTH_CORRECTION = 7.5   # degrees
SECTION_DIRECTION = 30.0   # degrees
TIE_IN_POSITION = (499.9, 1.2, -0.8)   # TVD, N, E at the first station

VALID, FROM_SENSORS, TIE_IN, INTERPOLATED = 0x1, 0x2, 0x4, 0x10
YST48R, UVK = 0x100, 0x200


def vec(inc, az):
    i, a = math.radians(inc), math.radians(az)
    return (math.sin(i) * math.cos(a), math.sin(i) * math.sin(a), math.cos(i))


def dot(u, v):
    return sum(x * y for x, y in zip(u, v))


def cross(u, v):
    return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])


def norm(u):
    return math.sqrt(dot(u, u))


def add(u, v, s=1.0):
    return tuple(x + s * y for x, y in zip(u, v))


def angle(u, v):
    return math.atan2(norm(cross(u, v)), dot(u, v))


def readings(inc, az, toolface, sensor):
    """Gx, Gy, Gz, Bx, By, Bz of an ideal probe (gravity in g)."""
    i, a, t = math.radians(inc), math.radians(az), math.radians(toolface)
    bh = TOTAL_FIELD * math.cos(math.radians(DIP))
    bv = TOTAL_FIELD * math.sin(math.radians(DIP))
    # Components along the high side, to the left of it, and along the tool.
    g_high, g_left, g_axial = -math.sin(i), 0.0, math.cos(i)
    b_high = bh * math.cos(i) * math.cos(a) - bv * math.sin(i)
    b_left = bh * math.sin(a)
    b_axial = bh * math.sin(i) * math.cos(a) + bv * math.cos(i)

    def to_tool(high, left):
        return (math.cos(t) * high - math.sin(t) * left, -math.sin(t) * high - math.cos(t) * left)

    g1, g2 = to_tool(g_high, g_left)
    b1, b2 = to_tool(b_high, b_left)
    if sensor == YST48R:
        return (g1, g2, g_axial, b1, b2, b_axial)
    return (g2, -g1, g_axial, -b2, b1, b_axial)


def plan():
    """(md, inc, magnetic azimuth, kind) of every station, in MD order."""
    rows = []
    md = 500.0
    for k in range(200):
        if k < 20:
            inc, az = 0.5 + 1.5 * k, 40.0 + 0.5 * k             # build
        elif k < 40:
            inc, az = 29.0, 49.5                                  # hold: straight section
        elif k < 120:
            inc, az = 29.0 + 0.8 * (k - 40), 49.5 - 3.0 * (k - 40)  # build and turn left across north
        else:
            inc, az = 93.0 - 0.05 * (k - 120), 169.5 + 1.25 * (k - 120)  # horizontal, turning right
        kind = "sensor"
        if k == 0:
            kind = "tiein"
        elif k == 150:
            kind = "tiein_mid"
        elif k in (31, 77, 78, 161):
            kind = "interpolated"
        elif k == 100:
            kind = "invalid"
        rows.append((md, inc, az % 360.0, kind))
        md += 30.0 if k % 7 else 27.5
    return rows


def main():
    rows = plan()
    correction = AZIMUTH_CORRECTION
    section = math.radians(SECTION_DIRECTION)
    real = [i for i, r in enumerate(rows) if r[3] not in ("interpolated", "invalid")]
    pos = {}
    out = []
    for i, (md, inc, az, kind) in enumerate(rows):
        flags = VALID
        sensor = YST48R if i % 2 else UVK
        raw = [NULL] * 6
        given = [NULL] * 3
        inc_in, az_in = NULL, NULL
        work_az = (az + correction) % 360.0
        expect = None

        if kind == "tiein":
            flags |= TIE_IN
            inc_in, az_in = inc, az
            given = list(TIE_IN_POSITION)
            expect = (TIE_IN_POSITION, NULL)
        elif kind == "interpolated":
            flags |= INTERPOLATED
            p = max(r for r in real if r < i)
            j = min(r for r in real if r > i)
            tp, tj = vec(rows[p][1], (rows[p][2] + correction)), vec(rows[j][1], (rows[j][2] + correction))
            dl = angle(tp, tj)
            along = md - rows[p][0]
            phi = dl * along / (rows[j][0] - rows[p][0])
            if dl > 1e-12:
                axis = cross(tp, tj)
                side = cross(tuple(x / norm(axis) for x in axis), tp)
                t = add(tuple(x * math.cos(phi) for x in tp), side, math.sin(phi))
                radius = along / phi
                d = add(tuple(x * radius * math.sin(phi) for x in tp), side, radius * (1 - math.cos(phi)))
            else:
                t, d = tp, tuple(x * along for x in tp)
            tvd_n_e = (pos[p][0] + d[2], pos[p][1] + d[0], pos[p][2] + d[1])
            inc = math.degrees(math.atan2(math.hypot(t[0], t[1]), t[2]))
            work_az = math.degrees(math.atan2(t[1], t[0])) % 360.0
            expect = (tvd_n_e, math.degrees(phi) / (md - rows[p][0]) * 10.0)
        elif kind == "invalid":
            flags = FROM_SENSORS | sensor
            raw = readings(inc, az, (37.0 * i) % 360.0, sensor)
        else:
            flags |= FROM_SENSORS | sensor
            raw = readings(inc, az, (37.0 * i) % 360.0, sensor)
            if kind == "tiein_mid":
                flags |= TIE_IN
                inc_in, az_in = inc, az
                given = [2000.0, -150.0, 900.0]

        if kind in ("sensor", "tiein_mid"):
            q = max(r for r in real if r < i)
            tq, ti = vec(rows[q][1], rows[q][2] + correction), vec(inc, az + correction)
            dl = angle(tq, ti)
            dmd = md - rows[q][0]
        if kind == "sensor":
            rf = math.tan(dl / 2) / (dl / 2) if dl > 1e-6 else 1.0 + dl * dl / 12.0
            step = add(tq, ti)
            tvd_n_e = (pos[q][0] + dmd / 2 * rf * step[2], pos[q][1] + dmd / 2 * rf * step[0],
                       pos[q][2] + dmd / 2 * rf * step[1])
            expect = (tvd_n_e, math.degrees(dl) / dmd * 10.0)
        elif kind == "tiein_mid":
            # Its position is given; its DLS is that of the arc ending in it.
            expect = (tuple(given), math.degrees(dl) / dmd * 10.0)

        if expect is None:
            exp = [NULL] * 7
        else:
            (tvd, n, e), dls = expect
            if i in real:
                pos[i] = (tvd, n, e)
            vs = n * math.cos(section) + e * math.sin(section)
            exp = [inc, work_az, tvd, n, e, dls, vs]
        out.append([md, flags, inc_in, az_in, *raw, *given, *exp])

    print("# md,flags,inc,azraw,gx,gy,gz,bx,by,bz,tvd,north,east,"
          "exp_inc,exp_azwrk,exp_tvd,exp_north,exp_east,exp_dls,exp_vsect")
    print(f"# field {TOTAL_FIELD!r} dip {DIP!r} correction {AZIMUTH_CORRECTION!r} section {SECTION_DIRECTION!r}")
    for row in out:
        print(",".join(repr(float(x)) if not isinstance(x, int) else str(x) for x in row))


if __name__ == "__main__":
    main()
