-- The four figures of a product per company in CadProEmp: one row per product and company; with
-- one company the product's own figures, otherwise each company's from the per-company
-- functions. A new product gets every figure; an update spreads only the figure its statement
-- names (one trigger per figure).
CREATE OR REPLACE FUNCTION vk_trg_cadpro_comprometido_empresa() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    empresas integer;
    figura text := coalesce(TG_ARGV[0], '');
BEGIN
    SELECT count(*) INTO empresas FROM cademp;
    IF empresas = 0 THEN
        RETURN NULL;
    END IF;
    IF TG_OP = 'INSERT' THEN
        INSERT INTO cadproemp (codigo, idempresa, compra, ordem, venda, saldo, custoreal_emp_hist, custoreal_emp,
                               custocontabil_emp)
        SELECT n.codigo, e.codigo, 0, 0, 0, 0, 0, 0, 0 FROM novos n CROSS JOIN cademp e
        WHERE NOT EXISTS (SELECT 1 FROM cadproemp x WHERE x.codigo = n.codigo AND x.idempresa = e.codigo)
        ORDER BY e.codigo, n.codigo;
        UPDATE cadproemp x
        SET compra = CASE WHEN empresas = 1 THEN n.compra ELSE GET_COMPROMETIDO_PEDCOM_EMPRESA(n.codigo, x.idempresa) END,
            venda = CASE WHEN empresas = 1 THEN n.venda ELSE GET_COMPROMETIDO_PEDVEN_EMPRESA(n.codigo, x.idempresa) END,
            ordem = CASE WHEN empresas = 1 THEN n.ordem ELSE GET_COMPROMETIDO_TORNAVO_EMPRESA(n.codigo, x.idempresa) END,
            saldo = CASE WHEN empresas = 1 THEN n.saldo ELSE GET_SALDO_PRODUTO_EMPRESA(n.codigo, x.idempresa) END
        FROM novos n
        WHERE x.codigo = n.codigo AND x.idempresa IN (SELECT e.codigo FROM cademp e);
        RETURN NULL;
    END IF;
    INSERT INTO cadproemp (codigo, idempresa, compra, ordem, venda, saldo, custoreal_emp_hist, custoreal_emp,
                           custocontabil_emp)
    SELECT NEW.codigo, e.codigo, 0, 0, 0, 0, 0, 0, 0 FROM cademp e
    WHERE NOT EXISTS (SELECT 1 FROM cadproemp x WHERE x.codigo = NEW.codigo AND x.idempresa = e.codigo)
    ORDER BY e.codigo;
    IF figura = 'compra' THEN
        UPDATE cadproemp x
        SET compra = CASE WHEN empresas = 1 THEN NEW.compra ELSE GET_COMPROMETIDO_PEDCOM_EMPRESA(NEW.codigo, x.idempresa) END
        WHERE x.codigo = NEW.codigo AND x.idempresa IN (SELECT e.codigo FROM cademp e);
    ELSIF figura = 'venda' THEN
        UPDATE cadproemp x
        SET venda = CASE WHEN empresas = 1 THEN NEW.venda ELSE GET_COMPROMETIDO_PEDVEN_EMPRESA(NEW.codigo, x.idempresa) END
        WHERE x.codigo = NEW.codigo AND x.idempresa IN (SELECT e.codigo FROM cademp e);
    ELSIF figura = 'ordem' THEN
        UPDATE cadproemp x
        SET ordem = CASE WHEN empresas = 1 THEN NEW.ordem ELSE GET_COMPROMETIDO_TORNAVO_EMPRESA(NEW.codigo, x.idempresa) END
        WHERE x.codigo = NEW.codigo AND x.idempresa IN (SELECT e.codigo FROM cademp e);
    ELSIF figura = 'saldo' THEN
        UPDATE cadproemp x
        SET saldo = CASE WHEN empresas = 1 THEN NEW.saldo ELSE GET_SALDO_PRODUTO_EMPRESA(NEW.codigo, x.idempresa) END
        WHERE x.codigo = NEW.codigo AND x.idempresa IN (SELECT e.codigo FROM cademp e);
    END IF;
    RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER TRG_CADPRO_COMPROMETIDO_EMPRESA AFTER INSERT ON cadpro REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadpro_comprometido_empresa();
CREATE OR REPLACE TRIGGER TRG_CADPRO_COMPROMETIDO_EMPRESA_COMPRA AFTER UPDATE OF compra ON cadpro
    FOR EACH ROW EXECUTE FUNCTION vk_trg_cadpro_comprometido_empresa('compra');
CREATE OR REPLACE TRIGGER TRG_CADPRO_COMPROMETIDO_EMPRESA_VENDA AFTER UPDATE OF venda ON cadpro
    FOR EACH ROW EXECUTE FUNCTION vk_trg_cadpro_comprometido_empresa('venda');
CREATE OR REPLACE TRIGGER TRG_CADPRO_COMPROMETIDO_EMPRESA_ORDEM AFTER UPDATE OF ordem ON cadpro
    FOR EACH ROW EXECUTE FUNCTION vk_trg_cadpro_comprometido_empresa('ordem');
CREATE OR REPLACE TRIGGER TRG_CADPRO_COMPROMETIDO_EMPRESA_SALDO AFTER UPDATE OF saldo ON cadpro
    FOR EACH ROW EXECUTE FUNCTION vk_trg_cadpro_comprometido_empresa('saldo');
