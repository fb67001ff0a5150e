CREATE EXTENSION IF NOT EXISTS citext;

-- Functions of the old database server that the program's SQL (and the server objects ported
-- from it) calls, with that server's meaning. Installed with every database; running the file
-- again replaces them in place. Most are single-expression SQL functions so the planner inlines
-- them (and folds them when the interval name is a literal), so those are not STRICT.
-- Date arguments come as timestamp (date converts by itself) or as text, which is read by the
-- old server's rules (day-month-year, time alone is 1900-01-01), not by DateStyle.

-- The error of an unknown interval name. Takes the name so that the call is never folded at
-- plan time in a CASE arm that is not taken; NULL gives NULL (a NULL interval, NULL result).
CREATE OR REPLACE FUNCTION vk_erro_intervalo(intervalo text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    RAISE EXCEPTION 'Intervalo de data desconhecido: "%".', intervalo
        USING ERRCODE = 'invalid_parameter_value',
              HINT = 'Use year, quarter, month, dayofyear, day, week, weekday, hour, minute, '
                     'second ou millisecond (ou as abreviações do servidor antigo), entre aspas.';
END
$$;

-- The canonical name of an interval and its old abbreviations, in any case.
CREATE OR REPLACE FUNCTION vk_intervalo(intervalo text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE lower(btrim(intervalo))
    WHEN 'year' THEN 'year' WHEN 'yy' THEN 'year' WHEN 'yyyy' THEN 'year'
    WHEN 'quarter' THEN 'quarter' WHEN 'qq' THEN 'quarter' WHEN 'q' THEN 'quarter'
    WHEN 'month' THEN 'month' WHEN 'mm' THEN 'month' WHEN 'm' THEN 'month'
    WHEN 'dayofyear' THEN 'dayofyear' WHEN 'dy' THEN 'dayofyear' WHEN 'y' THEN 'dayofyear'
    WHEN 'day' THEN 'day' WHEN 'dd' THEN 'day' WHEN 'd' THEN 'day'
    WHEN 'week' THEN 'week' WHEN 'wk' THEN 'week' WHEN 'ww' THEN 'week'
    WHEN 'weekday' THEN 'weekday' WHEN 'dw' THEN 'weekday' WHEN 'w' THEN 'weekday'
    WHEN 'hour' THEN 'hour' WHEN 'hh' THEN 'hour'
    WHEN 'minute' THEN 'minute' WHEN 'mi' THEN 'minute' WHEN 'n' THEN 'minute'
    WHEN 'second' THEN 'second' WHEN 'ss' THEN 'second' WHEN 's' THEN 'second'
    WHEN 'millisecond' THEN 'millisecond' WHEN 'ms' THEN 'millisecond'
    ELSE vk_erro_intervalo(intervalo)
END;

-- Text to date and time as the old server read it, NULL when it is not one: yyyy-mm-dd (also
-- with / or .), yyyymmdd, dd/mm/yyyy (also - or ., two-digit years 00-49 are 20xx), each with an
-- optional time hh:mi[:ss[.fff]] [AM|PM] after a blank (or "T" after an ISO date), or the time
-- alone (on 1900-01-01). Years 1753 to 9999, the old server's datetime range.
CREATE OR REPLACE FUNCTION vk_analisa_data(texto text) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    hora constant text :=
        '([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2})(?:[.]([0-9]{1,3}))?)?(?: *([AaPp][Mm]))?';
    t text := btrim(texto, ' ');
    p text[];
    ano integer;
    mes integer;
    dia integer;
    h integer := 0;
    mi integer := 0;
    s integer := 0;
    ms integer := 0;
BEGIN
    IF t IS NULL THEN
        RETURN NULL;
    END IF;
    p := regexp_match(t, '^([0-9]{4})[-/.]([0-9]{1,2})[-/.]([0-9]{1,2})(?:(?: +|T)' || hora || ')?$');
    IF p IS NOT NULL THEN
        ano := p[1]; mes := p[2]; dia := p[3];
    ELSE
        p := regexp_match(t, '^([0-9]{4})([0-9]{2})([0-9]{2})(?: +' || hora || ')?$');
        IF p IS NOT NULL THEN
            ano := p[1]; mes := p[2]; dia := p[3];
        ELSE
            p := regexp_match(t, '^([0-9]{1,2})[-/.]([0-9]{1,2})[-/.]([0-9]{4}|[0-9]{2})(?: +' || hora || ')?$');
            IF p IS NOT NULL THEN
                dia := p[1]; mes := p[2]; ano := p[3];
                IF length(p[3]) = 2 THEN
                    ano := ano + CASE WHEN ano < 50 THEN 2000 ELSE 1900 END;
                END IF;
            ELSE
                p := regexp_match(t, '^()()()' || hora || '$');
                IF p IS NULL THEN
                    RETURN NULL;
                END IF;
                ano := 1900; mes := 1; dia := 1;
            END IF;
        END IF;
    END IF;
    IF p[4] IS NOT NULL THEN
        h := p[4]; mi := p[5]; s := coalesce(p[6], '0');
        ms := coalesce(rpad(p[7], 3, '0'), '0');
        IF p[8] IS NOT NULL THEN
            IF h > 12 THEN
                RETURN NULL;
            END IF;
            h := h % 12 + CASE WHEN lower(p[8]) = 'pm' THEN 12 ELSE 0 END;
        END IF;
    END IF;
    -- nested, so make_date only sees a valid year and month
    IF ano NOT BETWEEN 1753 AND 9999 OR mes NOT BETWEEN 1 AND 12 OR h > 23 OR mi > 59 OR s > 59 THEN
        RETURN NULL;
    END IF;
    IF dia NOT BETWEEN 1 AND extract(day from make_date(ano, mes, 1) + interval '1 month - 1 day') THEN
        RETURN NULL;
    END IF;
    RETURN make_timestamp(ano, mes, dia, h, mi, s + ms / 1000.0);
END
$$;

-- Text to date and time by the rules above; text that is not a date is the old server's
-- conversion error.
CREATE OR REPLACE FUNCTION vk_converte_data(texto text) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    r timestamp := vk_analisa_data(texto);
BEGIN
    IF r IS NULL AND texto IS NOT NULL THEN
        RAISE EXCEPTION 'Falha na conversão de data e/ou hora a partir do texto "%".', texto
            USING ERRCODE = 'invalid_datetime_format';
    END IF;
    RETURN r;
END
$$;

-- DATEDIFF_BIG: the number of interval boundaries crossed from inicio to fim (negative when fim
-- comes first), not the elapsed time: one day from 23:59 to 00:01, one year from Dec 31 to Jan 1.
-- A week boundary is a Sunday; dayofyear and weekday count days.
CREATE OR REPLACE FUNCTION datediff_big(intervalo text, inicio timestamp, fim timestamp) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE vk_intervalo(intervalo)
    WHEN 'year' THEN (extract(year from fim) - extract(year from inicio))::bigint
    WHEN 'quarter' THEN (extract(year from fim) * 4 + extract(quarter from fim)
                         - extract(year from inicio) * 4 - extract(quarter from inicio))::bigint
    WHEN 'month' THEN (extract(year from fim) * 12 + extract(month from fim)
                       - extract(year from inicio) * 12 - extract(month from inicio))::bigint
    WHEN 'day' THEN fim::date - inicio::date
    WHEN 'dayofyear' THEN fim::date - inicio::date
    WHEN 'weekday' THEN fim::date - inicio::date
    WHEN 'week' THEN ((fim::date - extract(dow from fim)::integer)
                      - (inicio::date - extract(dow from inicio)::integer)) / 7
    WHEN 'hour' THEN (floor(extract(epoch from fim) / 3600) - floor(extract(epoch from inicio) / 3600))::bigint
    WHEN 'minute' THEN (floor(extract(epoch from fim) / 60) - floor(extract(epoch from inicio) / 60))::bigint
    WHEN 'second' THEN (floor(extract(epoch from fim)) - floor(extract(epoch from inicio)))::bigint
    WHEN 'millisecond' THEN (floor(extract(epoch from fim) * 1000) - floor(extract(epoch from inicio) * 1000))::bigint
END;

CREATE OR REPLACE FUNCTION datediff_big(intervalo text, inicio text, fim text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN datediff_big(intervalo, vk_converte_data(inicio), vk_converte_data(fim));

-- DATEDIFF: as DATEDIFF_BIG; a count beyond integer is an overflow error, as on the old server
-- (counted in bigint first, so no interval overflows before that check).
CREATE OR REPLACE FUNCTION datediff(intervalo text, inicio timestamp, fim timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN datediff_big(intervalo, inicio, fim)::integer;

CREATE OR REPLACE FUNCTION datediff(intervalo text, inicio text, fim text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN datediff_big(intervalo, vk_converte_data(inicio), vk_converte_data(fim))::integer;

-- DATEADD: the fraction of numero is dropped (toward zero); month, quarter and year keep the day
-- or fall back to the last day of the month (Jan 31 + 1 month = Feb 28/29).
CREATE OR REPLACE FUNCTION dateadd(intervalo text, numero double precision, data timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN data + trunc(numero)::integer * CASE vk_intervalo(intervalo)
    WHEN 'year' THEN interval '1 year'
    WHEN 'quarter' THEN interval '3 months'
    WHEN 'month' THEN interval '1 month'
    WHEN 'day' THEN interval '1 day'
    WHEN 'dayofyear' THEN interval '1 day'
    WHEN 'weekday' THEN interval '1 day'
    WHEN 'week' THEN interval '7 days'
    WHEN 'hour' THEN interval '1 hour'
    WHEN 'minute' THEN interval '1 minute'
    WHEN 'second' THEN interval '1 second'
    WHEN 'millisecond' THEN interval '1 millisecond'
END;

CREATE OR REPLACE FUNCTION dateadd(intervalo text, numero double precision, data text) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN dateadd(intervalo, numero, vk_converte_data(data));

-- DATEPART: week is the week of the year starting on Sunday, Jan 1 always in week 1; weekday is
-- 1 on Sunday; second and millisecond are the parts of the time (0-59, 0-999).
CREATE OR REPLACE FUNCTION datepart(intervalo text, data timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE vk_intervalo(intervalo)
    WHEN 'year' THEN extract(year from data)::integer
    WHEN 'quarter' THEN extract(quarter from data)::integer
    WHEN 'month' THEN extract(month from data)::integer
    WHEN 'dayofyear' THEN extract(doy from data)::integer
    WHEN 'day' THEN extract(day from data)::integer
    WHEN 'week' THEN (extract(doy from data)::integer
                      + extract(dow from date_trunc('year', data))::integer - 1) / 7 + 1
    WHEN 'weekday' THEN extract(dow from data)::integer + 1
    WHEN 'hour' THEN extract(hour from data)::integer
    WHEN 'minute' THEN extract(minute from data)::integer
    WHEN 'second' THEN floor(extract(second from data))::integer
    WHEN 'millisecond' THEN floor(extract(milliseconds from data))::integer % 1000
END;

CREATE OR REPLACE FUNCTION datepart(intervalo text, data text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN datepart(intervalo, vk_converte_data(data));

-- YEAR, MONTH, DAY: the parts of a date.
CREATE OR REPLACE FUNCTION year(data timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN extract(year from data)::integer;

CREATE OR REPLACE FUNCTION year(data text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN extract(year from vk_converte_data(data))::integer;

CREATE OR REPLACE FUNCTION month(data timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN extract(month from data)::integer;

CREATE OR REPLACE FUNCTION month(data text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN extract(month from vk_converte_data(data))::integer;

CREATE OR REPLACE FUNCTION day(data timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN extract(day from data)::integer;

CREATE OR REPLACE FUNCTION day(data text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN extract(day from vk_converte_data(data))::integer;

-- The server's now: the session's local date and time (the transaction's start), in
-- milliseconds, unless the session fixed another moment in the setting tornavo.agora (tests and
-- benchmarks fix "today" so). The data-access object's server clock reads the same.
CREATE OR REPLACE FUNCTION vk_agora() RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE
RETURN coalesce(nullif(current_setting('tornavo.agora', true), '')::timestamp(3), localtimestamp(3));

-- GETDATE: the server's now.
CREATE OR REPLACE FUNCTION getdate() RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE
RETURN vk_agora();

-- ISNUMERIC: 1 when the text would convert to one of the old server's number types (integer,
-- decimal, float or money), else 0 (NULL too). Blanks around, a sign, digits with one point,
-- commas before the point ("1,000"), an exponent e/E/d/D after digits ("1e5", "1d5"); a "$"
-- before or after the sign. Its odd cases are kept: ".", "+", "-", "$", "," alone give 1.
CREATE OR REPLACE FUNCTION isnumeric(texto text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN texto ~ ('^[ \t\r\n]*(?=[^ \t\r\n])(?:(?:[+-]?[$]?|[$][+-])[0-9,]*[.]?[0-9]*'
                          '|[+-]?(?:[0-9]+[.]?[0-9]*|[.][0-9]+)[eEdD][+-]?[0-9]+)[ \t\r\n]*$')
            THEN 1 ELSE 0 END;

-- A number is numeric.
CREATE OR REPLACE FUNCTION isnumeric(numero double precision) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN numero IS NULL THEN 0 ELSE 1 END;

-- ISDATE: 1 when the text is a date and time by the old server's rules (see vk_analisa_data),
-- else 0 (NULL too).
CREATE OR REPLACE FUNCTION isdate(texto text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN vk_analisa_data(texto) IS NULL THEN 0 ELSE 1 END;

-- LEN: the length without trailing blanks (leading blanks count).
CREATE OR REPLACE FUNCTION len(texto text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN length(rtrim(texto, ' '));

-- CHARINDEX: the 1-based position of procura in em ignoring case, as the old server's
-- collation; 0 when missing or when procura is empty.
CREATE OR REPLACE FUNCTION charindex(procura text, em text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN procura = '' THEN 0 * length(em)
            ELSE strpos(lower(em), lower(procura)) END;

-- The search starts at inicio (below 1 is the beginning); the position is still from the start.
CREATE OR REPLACE FUNCTION charindex(procura text, em text, inicio integer) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN inicio <= 1 THEN charindex(procura, em)
            WHEN procura = '' THEN 0 * length(em)
            -- found: shifted back to the start; missing: 0 (NULL when any argument is)
            ELSE coalesce(nullif(strpos(lower(substr(em, inicio)), lower(procura)), 0) + inicio - 1,
                          0 * (length(em) + length(procura) + inicio)) END;

-- ISNULL: the first argument unless it is NULL.
CREATE OR REPLACE FUNCTION isnull(valor anycompatible, substituto anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS 'SELECT coalesce($1, $2)';

-- ROUND on float: half away from zero on the value as written with 15 significant digits (so
-- 1.005 rounds to 1.01); a negative casas rounds to tens, hundreds... PostgreSQL's own round of a
-- float is half to even; round(numeric, integer) already rounds half away from zero.
CREATE OR REPLACE FUNCTION round(numero double precision, casas integer) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN round(numero::numeric, casas)::double precision;

-- ROUND with a third argument: non-zero cuts the digits instead of rounding.
CREATE OR REPLACE FUNCTION round(numero double precision, casas integer, funcao integer) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN funcao = 0 THEN round(numero::numeric, casas)
            WHEN funcao <> 0 THEN trunc(numero::numeric, casas) END::double precision;

CREATE OR REPLACE FUNCTION round(numero numeric, casas integer, funcao integer) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN funcao = 0 THEN round(numero, casas)
            WHEN funcao <> 0 THEN trunc(numero, casas) END;

-- REPLICATE: texto repeated; a negative count gives NULL.
CREATE OR REPLACE FUNCTION replicate(texto text, vezes integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN vezes < 0 THEN NULL ELSE repeat(texto, vezes) END;

-- SPACE: that many blanks; a negative count gives NULL.
CREATE OR REPLACE FUNCTION space(vezes integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN vezes < 0 THEN NULL ELSE repeat(' ', vezes) END;

-- NEWID: a random uuid.
CREATE OR REPLACE FUNCTION newid() RETURNS uuid
LANGUAGE sql VOLATILE PARALLEL SAFE
RETURN gen_random_uuid();

-- STR: the number right-aligned in comprimento characters with decimais decimals (at most 16),
-- rounded half away from zero; decimals are given up before the integer part, and a number
-- whose integer part does not fit is comprimento asterisks. A length below 1 or negative
-- decimals give NULL.
CREATE OR REPLACE FUNCTION str(numero double precision, comprimento integer DEFAULT 10,
                               decimais integer DEFAULT 0) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    s text;
BEGIN
    IF numero IS NULL OR comprimento IS NULL OR decimais IS NULL OR comprimento < 1 OR decimais < 0 THEN
        RETURN NULL;
    END IF;
    FOR k IN REVERSE least(decimais, 16)..0 LOOP
        s := round(numero::numeric, k)::text;
        IF length(s) <= comprimento THEN
            RETURN lpad(s, comprimento);
        END IF;
    END LOOP;
    RETURN repeat('*', comprimento);
END
$$;

-- The old server's text of a float (what CAST(float AS varchar) and concatenation gave): six
-- significant digits, trailing zeros dropped, fixed notation for exponents -4 to 5, else
-- scientific with a sign and three exponent digits ("1234.57", "0.0001", "1.23457e+006",
-- "1e-005").
CREATE OR REPLACE FUNCTION vk_texto_float(numero double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    c text;
    sinal text := '';
    digitos text;
    expoente integer;
BEGIN
    IF numero IS NULL THEN
        RETURN NULL;
    ELSIF numero = 0 THEN
        RETURN '0';
    ELSIF numero IN ('Infinity', '-Infinity', 'NaN') THEN
        RETURN numero::text;
    END IF;
    -- d.dddddEsxx, correctly rounded to six digits
    c := btrim(to_char(numero, '9.99999EEEE'));
    IF left(c, 1) = '-' THEN
        sinal := '-';
        c := substr(c, 2);
    END IF;
    digitos := left(c, 1) || substr(c, 3, 5);
    expoente := substr(c, 9)::integer;
    IF expoente < -4 OR expoente >= 6 THEN
        RETURN sinal || rtrim(rtrim(left(digitos, 1) || '.' || substr(digitos, 2), '0'), '.')
               || 'e' || CASE WHEN expoente < 0 THEN '-' ELSE '+' END || lpad(abs(expoente)::text, 3, '0');
    ELSIF expoente >= 0 THEN
        RETURN sinal || rtrim(rtrim(left(digitos, expoente + 1) || '.' || substr(digitos, expoente + 2), '0'), '.');
    ELSE
        RETURN sinal || '0.' || repeat('0', -expoente - 1) || rtrim(digitos, '0');
    END IF;
END
$$;

-- The old server's default text of a date and time (what CAST(datetime AS varchar) and
-- concatenation gave): "Jan  5 2024  3:07PM", English month, day and hour padded to two places,
-- no seconds.
CREATE OR REPLACE FUNCTION vk_texto_data(data timestamp) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN to_char(data, 'Mon ') || lpad(to_char(data, 'FMDD'), 2) || to_char(data, ' YYYY ')
       || lpad(to_char(data, 'FMHH12'), 2) || to_char(data, ':MIAM');

-- The version of this file, raised at every change: opening a database installs the file again
-- when the database holds an older one. Last in the file, so a failed install leaves the old number.
CREATE OR REPLACE FUNCTION vk_versao_compatibilidade() RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN 2;
