-- The next revision of a customer's drawing, from the greatest revision (in the column's text
-- order, so "9" is above "10") among its sheets and its revision records: a number goes up by
-- one (a number that is no whole number, such as 1.5, fails with the server's conversion
-- error), a single character becomes the next one by its Windows-1252 code ("1" past 255),
-- anything else or no revision gives an empty text.
CREATE FUNCTION get_Revisao_Nova(p_cliente integer, p_desenho text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_desenho citext := p_desenho;
    maior citext;
    codigo integer;
    -- Windows-1252 0x80 to 0x9F; the rest of the code page is the Unicode code point itself
    -- (the five unassigned codes map to the control characters of the same number)
    altos constant text := '€' || chr(129) || '‚ƒ„…†‡ˆ‰Š‹Œ' || chr(141) || 'Ž' || chr(143) || chr(144)
                           || '‘’“”•–—˜™š›œ' || chr(157) || 'žŸ';
BEGIN
    SELECT max(r) INTO maior FROM (
        SELECT f.revisao AS r FROM cadficha f WHERE f.cliente = p_cliente AND f.desenho = v_desenho
        UNION ALL
        SELECT d.revisao FROM caddesrev d WHERE d.cliente = p_cliente AND d.desenho = v_desenho) t;
    IF isnumeric(maior::text) = 1 THEN
        RETURN (maior::text::integer + 1)::text;
    END IF;
    IF len(maior::text) = 1 THEN
        codigo := ascii(maior::text);
        IF codigo BETWEEN 128 AND 159 OR codigo > 255 THEN
            -- a character outside the code page reads as "?", as the old server's column held it
            codigo := coalesce(127 + nullif(strpos(altos, left(maior::text, 1)), 0), 63);
        END IF;
        codigo := codigo + 1;
        IF codigo > 255 THEN
            RETURN '1';
        ELSIF codigo BETWEEN 128 AND 159 THEN
            RETURN substr(altos, codigo - 127, 1);
        END IF;
        RETURN chr(codigo);
    END IF;
    RETURN '';
END
$$;
